#include "core/evaluation/variable_map.hpp"

#include <algorithm>
#include <optional>

#include "utils/text.hpp"

namespace velmora {
namespace {

/// Each once, in the order of `names`.
std::vector<std::string> names_unknown_to(const EnvironmentRecord& environment, const NameList& names) {
    std::vector<std::string> unknown;
    for (std::size_t position = 0; position < names.size(); ++position) {
        const std::string& name = names[position];
        if (!environment.is_taken(name) && names.first_position(name) == position) {
            unknown.push_back(name);
        }
    }
    return unknown;
}

}  // namespace

VariableMap::VariableMap(const Environment& environment, EvaluationErr::Subject subject)
    : environment_(environment), subject_(subject) {
    const auto record = lock_or_panic(environment);
    live_ = record->live_ids();
    positions_.assign(record->variables.size(), nowhere);
    has_gaps_ = live_.size() != positions_.size();
}

std::expected<VariableMap, EvaluationErr> VariableMap::match(const Environment& environment,
                                                             const NameList& names,
                                                             EvaluationErr::Subject subject,
                                                             ExtraNames extra_names) {
    VariableMap map(environment, subject);
    const auto record = lock_or_panic(environment);
    const auto name_of = [&](VarId variable) -> std::string_view { return record->at(variable).name; };

    // Most samples were made for this environment, and then no name needs hashing.
    if (std::ranges::equal(map.live_, names.items(), {}, name_of)) {
        for (std::uint32_t position = 0; const VarId variable : map.live_)
            map.positions_[variable] = position++;
        return map;
    }

    VariableOcc mismatch;
    for (const VarId variable : map.live_) {
        const auto position = names.last_position(name_of(variable));
        if (!position) mismatch.only_in_env.emplace_back(name_of(variable));
        map.positions_[variable] = position.value_or(nowhere);
    }
    const std::size_t matched = map.live_.size() - mismatch.only_in_env.size();
    if (extra_names == ExtraNames::Refuse && matched != names.size()) {
        mismatch.only_in_sol = names_unknown_to(*record, names);
    }
    if (mismatch.only_in_sol.empty() && mismatch.only_in_env.empty()) return map;
    return std::unexpected(EvaluationErr::variables_mismatch(subject, mismatch));
}

std::expected<void, EvaluationErr> VariableMap::require_factors(const TermStore& terms) const {
    if (!has_gaps_ && terms.active_length() <= slot_count()) return {};
    const auto is_known = [this](VarId variable) { return has_value(variable); };
    if (std::ranges::all_of(terms->active, is_known)) return {};

    // A variable can be marked without being a factor of any term.
    std::optional<VarId> unknown;
    terms->for_each([&](std::span<const VarId> factors, double) {
        const auto found = std::ranges::find_if_not(factors, is_known);
        if (!unknown && found != factors.end()) unknown = *found;
    });
    if (unknown) return std::unexpected(no_value_for(*unknown));
    return {};
}

std::expected<void, EvaluationErr> VariableMap::require_live_variables() const {
    for (const VarId variable : live_) {
        if (!has_value(variable)) return std::unexpected(no_value_for(variable));
    }
    return {};
}

EvaluationErr VariableMap::no_value_for(VarId variable) const {
    const auto record = lock_or_panic(environment_);
    if (!record->is_live(variable)) {
        return {subject_, concat("a term holds the removed variable at index ", variable)};
    }
    return {subject_, concat("no value for variable '", record->at(variable).name, '\'')};
}

}  // namespace velmora

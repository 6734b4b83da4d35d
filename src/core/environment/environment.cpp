#include "core/environment/environment.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>

#include "utils/expected.hpp"
#include "utils/grow.hpp"
#include "utils/sqids.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

using Kind = VariableCreationErr::Kind;

std::atomic<std::uint64_t> environment_id_counter = 0;

std::uint64_t next_environment_id() { return environment_id_counter.fetch_add(1, std::memory_order_relaxed); }

std::expected<Bounds, VariableCreationErr> resolve_bounds(Vtype vtype,
                                                          const std::optional<LazyBounds>& request) {
    if (vtype == Vtype::Ghost) {
        return std::unexpected(
            VariableCreationErr{Kind::InvalidType, "variables cannot be of type __Ghost."});
    }
    const Bounds defaults = default_bounds(vtype);
    if (!request) return defaults;
    if (!takes_bounds(vtype)) return std::unexpected(VariableCreationErr::bounds_not_allowed(vtype));
    return Bounds{request->lower.value_or(defaults.lower), request->upper.value_or(defaults.upper)};
}

/// Everything that `checked_variable` checks but whether the name is free.
std::expected<Variable, VariableCreationErr> well_formed_variable(std::string_view name, Vtype vtype,
                                                                  const std::optional<LazyBounds>& bounds) {
    TRY(validate_variable_name(name));
    // Most variables take their type's bounds, which need no checks.
    if (!bounds && vtype != Vtype::Ghost) return Variable{name, vtype, default_bounds(vtype)};
    const Bounds resolved = TRY(resolve_bounds(vtype, bounds));
    return Variable{name, vtype, resolved};
}

std::expected<Variable, VariableCreationErr> checked_variable(const EnvironmentRecord& record,
                                                              std::string_view name, Vtype vtype,
                                                              const std::optional<LazyBounds>& bounds) {
    if (record.is_taken(name)) return std::unexpected(VariableCreationErr::name_exists(name));
    return well_formed_variable(name, vtype, bounds);
}

constexpr auto name_characters = [] {
    std::array<bool, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c) table[c] = is_name_character(static_cast<char>(c));
    return table;
}();

/// Room for the era in which the slot is emptied, made before anything changes.
void reserve_removal_era(EnvironmentRecord& record, VarId index) {
    if (record.removal_eras.size() <= index) record.removal_eras.resize(index + std::size_t{1});
}

}  // namespace

std::expected<void, VariableCreationErr> validate_variable_name(std::string_view name) {
    if (name.empty() || !is_name_start(name.front())) {
        return std::unexpected(VariableCreationErr{
            Kind::InvalidName, "Variable names must start with an alphabetic character."});
    }
    if (!std::ranges::all_of(name, [](char c) { return name_characters[static_cast<unsigned char>(c)]; })) {
        return std::unexpected(VariableCreationErr{
            Kind::InvalidName, "Variable names must only contain alphanumeric characters or '_' or ','."});
    }
    return {};
}

void check_eras_left(const Environment& environment, std::size_t removals) {
    const Era era =
        read_or_panic(environment, [](const EnvironmentRecord& record) noexcept { return record.era; });
    if (removals > std::numeric_limits<Era>::max() - era)
        fault("too many variable removals from one environment");
}

std::vector<VarId> EnvironmentRecord::live_ids() const {
    std::vector<VarId> ids;
    ids.reserve(varcount());
    for (VarId index = 0; index < variables.size(); ++index) {
        if (is_live(index)) ids.push_back(index);
    }
    return ids;
}

Environment new_environment() { return Environment(EnvironmentRecord{.id = next_environment_id()}); }

Environment deep_clone_environment(const Environment& environment) {
    EnvironmentRecord copy = *lock_or_panic(environment);
    copy.id = next_environment_id();
    for (Variable& variable : copy.variables) variable.show_env_id();
    return Environment(std::move(copy));
}

std::expected<VarRef, VariableCreationErr> create_variable(const Environment& environment,
                                                           std::string_view name, Vtype vtype,
                                                           const std::optional<LazyBounds>& bounds) {
    const auto record = lock_or_panic(environment);
    // What can run out of memory comes first, so that the table stays consistent.
    auto variable = well_formed_variable(name, vtype, bounds);
    const bool appends = record->ghost_vars.empty();
    const VarId index = appends ? varid_from_index(record->variables.size()) : record->ghost_vars.back();
    if (appends) {
        reserve_more(record->variables, 1);
    } else {
        if (record->era == std::numeric_limits<Era>::max())
            fault("too many variable removals from one environment");
        reserve_removal_era(*record, index);
    }
    // The name is looked up once. A taken one is the first failure to report; another takes it out again.
    if (!record->variables_lookup.insert(name, index, record->names()))
        return std::unexpected(VariableCreationErr::name_exists(name));
    if (!variable) {
        record->variables_lookup.erase(name, index);
        return std::unexpected(std::move(variable).error());
    }
    if (appends) {
        record->variables.push_back(*std::move(variable));
    } else {
        record->variables[index] = *std::move(variable);
        record->ghost_vars.pop_back();
        // What was made while the slot stood empty marks the removed variable there, not this one.
        record->removal_eras[index] = ++record->era;
        record->last_reuse = record->era;
    }
    return VarRef{environment, index, record->era};
}

bool create_variables(const Environment& environment, std::span<const std::string_view> names, Vtype vtype) {
    const auto record = lock_or_panic(environment);
    if (!record->ghost_vars.empty() || vtype == Vtype::Ghost) return false;
    if (!std::ranges::all_of(names,
                             [](std::string_view name) { return validate_variable_name(name).has_value(); }))
        return false;
    std::vector<Variable>& variables = record->variables;
    const std::size_t first = variables.size();
    if (first + names.size() > std::size_t{std::numeric_limits<VarId>::max()} + 1) return false;
    reserve_more(variables, names.size());
    const auto drop_new_slots = [&] {
        variables.erase(variables.begin() + static_cast<std::ptrdiff_t>(first), variables.end());
    };
    // The slots hold the names before the index reads them there.
    try {
        for (const std::string_view name : names) variables.emplace_back(name, vtype, default_bounds(vtype));
        if (record->variables_lookup.insert_all(static_cast<std::uint32_t>(first), names.size(),
                                                record->names()))
            return true;
    } catch (...) {
        drop_new_slots();
        throw;
    }
    drop_new_slots();
    return false;
}

void reserve_variables(const Environment& environment, std::size_t count) {
    const auto record = lock_or_panic(environment);
    reserve_more(record->variables, count);
    record->variables_lookup.reserve(record->variables_lookup.size() + count);
}

void prefetch_variable_name(const Environment& environment, std::string_view name) {
    read_or_panic(environment,
                  [&](const EnvironmentRecord& record) noexcept { record.variables_lookup.prefetch(name); });
}

std::expected<VarRef, VariableCreationErr> create_variable_with_fallback(
    const Environment& environment, std::string_view name, Vtype vtype,
    const std::optional<LazyBounds>& bounds) {
    const auto holder = find_variable(environment, name);
    if (!holder) return create_variable(environment, name, vtype, bounds);
    return create_variable(environment, concat(name, '_', sqids_encode(holder->id)), vtype, bounds);
}

std::expected<void, VariableCreationErr> replace_variable(const Environment& environment, VarId index,
                                                          std::string_view name, Vtype vtype) {
    check_eras_left(environment, 1);
    const auto record = lock_or_panic(environment);
    Variable successor = TRY(checked_variable(*record, name, vtype, std::nullopt));
    reserve_removal_era(*record, index);
    // With room made first, the old name can go before the new one comes, and nothing fails in between.
    record->variables_lookup.reserve(record->variables_lookup.size() + 1);
    record->variables_lookup.erase(record->at(index).name, index);
    record->variables_lookup.insert(name, index, record->names());
    record->variables[index] = std::move(successor);
    record->removal_eras[index] = ++record->era;
    record->last_reuse = record->era;
    return {};
}

void remove_variable(const VarRef& variable) {
    const bool is_live = read_or_panic(variable.environment, [&](const EnvironmentRecord& record) noexcept {
        return record.is_live(variable.id);
    });
    if (!is_live) return;
    check_eras_left(variable.environment, 1);
    const auto record = lock_or_panic(variable.environment);
    reserve_more(record->ghost_vars, 1);
    reserve_removal_era(*record, variable.id);
    record->variables_lookup.erase(record->variables[variable.id].name, variable.id);
    record->variables[variable.id] = Variable{};
    record->ghost_vars.push_back(variable.id);
    record->removal_eras[variable.id] = ++record->era;
}

std::expected<VarRef, VariableNotExistingErr> find_variable(const Environment& environment,
                                                            std::string_view name) {
    const auto record = lock_or_panic(environment);
    const auto index = record->find_live(name);
    if (!index) return std::unexpected(VariableNotExistingErr{});
    return VarRef{environment, *index, record->era};
}

std::expected<Variable, VariableNotExistingErr> try_variable(const VarRef& variable) {
    const auto record = lock_or_panic(variable.environment);
    if (!record->holds(variable.id, variable.era)) return std::unexpected(VariableNotExistingErr{});
    return record->variables[variable.id];
}

std::vector<std::string> live_variable_names(const Environment& environment) {
    const auto record = lock_or_panic(environment);
    std::vector<std::string> names;
    names.reserve(record->varcount());
    for (const Variable& variable : record->variables) {
        if (variable.is_live()) names.emplace_back(variable.name);
    }
    return names;
}

std::vector<VarRef> live_variable_refs(const Environment& environment) {
    const auto record = lock_or_panic(environment);
    const std::vector<VarId> ids = record->live_ids();
    std::vector<VarRef> refs;
    refs.reserve(ids.size());
    for (const VarId id : ids) refs.push_back({environment, id, record->era});
    return refs;
}

bool environments_equal_contents(const Environment& a, const Environment& b) {
    return shared_records_equal(a, b, [](const EnvironmentRecord& first, const EnvironmentRecord& second) {
        return first.varcount() == second.varcount() && std::ranges::all_of(first.live_ids(), [&](VarId id) {
                   if (!second.is_live(id)) return false;
                   const Variable& x = first.variables[id];
                   const Variable& y = second.variables[id];
                   return x.name == y.name && x.vtype == y.vtype && x.bounds() == y.bounds();
               });
    });
}

}  // namespace velmora

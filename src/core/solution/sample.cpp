#include "core/solution/sample.hpp"

#include <algorithm>
#include <functional>
#include <string>

namespace velmora {
namespace {

/// Calls `of_owned` with an owned sample, or `of_row` with a view's locked solution and its index.
template <class OfOwned, class OfRow>
auto read_sample(const SampleSource& source, OfOwned of_owned, OfRow of_row) {
    if (const auto* owned = std::get_if<SampleOwned>(&source)) return std::invoke(of_owned, *owned);
    const auto& view = std::get<SampleView>(source);
    return of_row(*lock_or_panic(view.solution), view.index);
}

template <class Range, class VarIdOf = std::identity>
std::optional<std::size_t> position_of_varid(const Range& items, VarId varid, VarIdOf varid_of = {}) {
    const auto found = std::ranges::find(items, varid, varid_of);
    return found == items.end() ? std::nullopt : std::optional<std::size_t>(found - items.begin());
}

std::optional<SampleValue> assigned_value(std::int32_t assignment, Vtype vtype) {
    if (vtype == Vtype::Binary) return static_cast<std::uint8_t>(assignment > 0);
    if (vtype == Vtype::Spin) return static_cast<std::int8_t>(assignment);
    if (vtype == Vtype::Integer) return static_cast<std::int64_t>(assignment);
    return std::nullopt;
}

}  // namespace

std::vector<SampleValue> sample_values(const Solution& solution, std::size_t sample) {
    std::vector<SampleValue> values;
    values.reserve(solution.samples.size());
    for (const SampleCol& column : solution.samples) {
        const auto value = column.get(sample);
        if (!value) break;
        values.push_back(*value);
    }
    return values;
}

SampleOwned owned_sample(const SampleSource& source) {
    return read_sample(source, std::identity{}, [](const Solution& solution, std::size_t sample) {
        std::vector<VarId> indices(solution.samples.size());
        std::ranges::transform(solution.samples, indices.begin(), &SampleCol::varid);
        return SampleOwned{solution.variable_names, sample_values(solution, sample), std::move(indices)};
    });
}

std::size_t sample_length(const SampleSource& source) {
    return read_sample(
        source, [](const SampleOwned& owned) { return owned.variable_names.size(); },
        [](const Solution& solution, std::size_t) { return solution.samples.size(); });
}

std::optional<SampleValue> sample_value_at(const SampleSource& source, std::size_t position) {
    return read_sample(
        source, [&](const SampleOwned& owned) { return owned.actual.get(position); },
        [&](const Solution& solution, std::size_t sample) {
            return sample_cell(solution, sample, position);
        });
}

std::optional<std::size_t> sample_name_position(const SampleSource& source, std::string_view name) {
    return read_sample(
        source, [&](const SampleOwned& owned) { return owned.variable_names.first_position(name); },
        [&](const Solution& solution, std::size_t) { return solution.variable_names.first_position(name); });
}

std::optional<std::size_t> sample_variable_position(const SampleSource& source, const VarRef& variable) {
    std::string name;
    if (const auto environment = lock_or_panic(variable.environment); environment->is_live(variable.id)) {
        name = std::string_view(environment->at(variable.id).name);
        if (const auto position = sample_name_position(source, name)) return position;
    }
    // A column found by the index alone may be of a removed variable whose slot this one took: it serves a
    // live variable only when it has no name, which could say otherwise.
    const auto owns = [&](const NameList& names, std::optional<std::size_t> position) {
        return position && (name.empty() || *position >= names.size()) ? position : std::nullopt;
    };
    return read_sample(
        source,
        [&](const SampleOwned& owned) {
            return owns(owned.variable_names, position_of_varid(owned.var_indices, variable.id));
        },
        [&](const Solution& solution, std::size_t) {
            return owns(solution.variable_names,
                        position_of_varid(solution.samples, variable.id, &SampleCol::varid));
        });
}

std::expected<SampleOwned, std::variant<VariableNotExistingErr, SampleTranslationErr>> new_sample(
    std::span<const std::int32_t> assignments, std::span<const VarRef> variables) {
    if (std::ranges::any_of(variables, variable_is_missing)) return std::unexpected(VariableNotExistingErr{});
    SampleOwned sample;
    for (std::size_t position = 0; position < variables.size(); ++position) {
        const auto environment = lock_or_panic(variables[position].environment);
        const Variable& variable = environment->at(variables[position].id);
        sample.variable_names.push_back(std::string(variable.name));
        sample.var_indices.edit().push_back(variables[position].id);
        if (position >= assignments.size()) continue;
        const auto value = assigned_value(assignments[position], variable.vtype);
        if (!value)
            return std::unexpected(SampleTranslationErr{SampleTranslationErr::Kind::IncompatibleVtype});
        sample.actual.edit().push_back(*value);
    }
    return sample;
}

}  // namespace velmora

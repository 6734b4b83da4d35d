// One assignment of values to variables.
//
//   SampleOwned   a sample with names and values of its own, cheap to copy; it never changes
//   SampleView    a row of a shared solution, read anew at every access
//   SampleSource  either of the two: what a Python sample holds
//   OwnedResult   a sample together with what evaluating it gave
//
// The functions on a `SampleSource` take a view's lock themselves. Code that reads a whole sample calls
// `owned_sample` first and then needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "core/solution/solution.hpp"

namespace velmora {

/// May hold fewer values than names.
struct SampleOwned {
    NameList variable_names;
    SharedList<SampleValue> actual;
    SharedList<VarId> var_indices;
};

struct SampleView {
    SharedSolution solution;
    std::uint64_t index;
};

using SampleSource = std::variant<SampleOwned, SampleView>;

struct OwnedResult {
    SampleOwned sample;
    std::optional<double> obj_value;
    std::optional<std::vector<bool>> constraint_satisfaction;
    std::optional<std::vector<bool>> variable_bounds_satisfaction;
    std::optional<bool> feasible;
};

/// The cells of one sample in column order, up to the first column that is too short to have one.
std::vector<SampleValue> sample_values(const Solution& solution, std::size_t sample);

/// What the sample holds now.
SampleOwned owned_sample(const SampleSource& source);

/// The number of variables.
std::size_t sample_length(const SampleSource& source);

std::optional<SampleValue> sample_value_at(const SampleSource& source, std::size_t position);

/// The first position of that name.
std::optional<std::size_t> sample_name_position(const SampleSource& source, std::string_view name);

/// The position of a live variable's name; failing that, the first position that stores the variable's
/// index, when the variable is removed or that position has no name.
std::optional<std::size_t> sample_variable_position(const SampleSource& source, const VarRef& variable);

/// Pairs values with variables as far as both go. Refuses removed variables, and a value for a Real one.
std::expected<SampleOwned, std::variant<VariableNotExistingErr, SampleTranslationErr>> new_sample(
    std::span<const std::int32_t> assignments, std::span<const VarRef> variables);

}  // namespace velmora

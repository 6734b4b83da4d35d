// Adding and removing the variables of a finished solution. Evaluation results are left as they are.
#pragma once

#include <expected>
#include <optional>
#include <span>

#include "core/solution/solution.hpp"
#include "core/solution/variable_key.hpp"

namespace velmora {

/// Appends a column of one value for each sample, even under a name that is there already. A variable brings
/// its own type; a name takes `vtype`, or Binary.
std::expected<void, SampleColCreationErr> solution_add_variable(Solution& solution, const VariableKey& key,
                                                                std::span<const double> values,
                                                                std::optional<Vtype> vtype);

/// Each key removes the first remaining column of its name. Unknown names and removed variables do nothing.
void solution_remove_variables(Solution& solution, std::span<const VariableKey> keys);

}  // namespace velmora

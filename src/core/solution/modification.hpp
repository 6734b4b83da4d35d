// Adding and removing the variables of a finished solution. Evaluation results are left as they are.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "core/solution/solution.hpp"
#include "core/solution/variable_key.hpp"

namespace velmora {

struct NamedColumn {
    std::string name;
    SampleCol column;
};

/// A column of one value for each sample, for a solution that holds `position` variables when it is added. A
/// variable brings its own type; a name takes `vtype`, or Binary, and `position` as its index.
std::expected<NamedColumn, SampleColCreationErr> new_solution_column(const Solution& solution,
                                                                     const VariableKey& key,
                                                                     std::span<const double> values,
                                                                     std::optional<Vtype> vtype,
                                                                     std::size_t position);

/// Even under a name that is there already.
void append_solution_column(Solution& solution, NamedColumn column);

std::expected<void, SampleColCreationErr> solution_add_variable(Solution& solution, const VariableKey& key,
                                                                std::span<const double> values,
                                                                std::optional<Vtype> vtype);

/// Each key removes the first remaining column of its name. Unknown names and removed variables do nothing.
void solution_remove_variables(Solution& solution, std::span<const VariableKey> keys);

}  // namespace velmora

#pragma once

#include <string>

#include "core/solution/solution.hpp"

namespace velmora {

/// After an empty line, the numbers of samples and variables, and the timing if there is one.
std::string write_solution_totals(const Solution& solution);

}  // namespace velmora

#pragma once

#include <expected>
#include <vector>

#include "core/solution/solution.hpp"

namespace velmora {

/// The samples whose entry in `keep` is true; `keep` must have one entry for each sample. The best sample is
/// chosen anew: the first of equally good feasible ones, under either sense.
std::expected<Solution, ComputationErr> solution_filter_by_mask(const Solution& solution,
                                                                const std::vector<bool>& keep);

std::expected<Solution, ComputationErr> solution_filter_feasible(const Solution& solution);

}  // namespace velmora

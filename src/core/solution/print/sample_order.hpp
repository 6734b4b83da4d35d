#pragma once

#include <cstddef>
#include <vector>

#include "core/solution/solution.hpp"

namespace velmora {

/// The first `limit` samples when ranked by feasibility, then objective value and raw energy in the
/// solution's sense, then higher count, then index. Under each key, NaN and missing entries come last.
std::vector<std::size_t> print_sample_order(const Solution& solution, std::size_t limit);

}  // namespace velmora

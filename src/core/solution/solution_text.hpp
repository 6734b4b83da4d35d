// The display texts of samples, wrapped at 80 columns, and the repr of a solution.
#pragma once

#include <span>
#include <string>

#include "core/solution/solution.hpp"

namespace velmora {

/// An integer in decimal, a float always with a fraction or an exponent: "-1", "2.0", "1e-5".
std::string sample_value_fmt(const SampleValue& value);

/// "[0, -1, 7, 0.28]"
std::string sample_text(std::span<const SampleValue> values);

/// Between braces, a line such as "  [0, 1, 1]: 5," for each sample and its count.
std::string sample_set_text(const Solution& solution);

/// "Solution(samples=[[0, 1]], obj_values=None, ..., sense=Minimize)"
std::string solution_repr(const Solution& solution);

}  // namespace velmora

// The two texts of a 64-bit float. Both use the shortest digits that read back as the same value, and
// write "inf", "-inf" and "NaN" for the special values.
#pragma once

#include <string>

namespace velmora {

/// Never an exponent, no fraction for whole values: "1", "2.5", "-0", "100000000000000000000".
void append_plain_number(std::string& text, double value);

/// Always a fraction, or an exponent from 1e16 up and below 1e-4: "1.0", "2.5e20", "1e-5".
std::string debug_number_text(double value);

}  // namespace velmora

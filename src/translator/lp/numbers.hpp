// Numbers in LP text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora {

/// The length of the digits and points that `text` opens with, and of an exponent that directly follows
/// them. Whether they make a number is for `lp_parse_number` to say.
std::size_t lp_number_length(std::string_view text);

/// The whole of `text` as a decimal number or an infinity, with an optional sign; never NaN. What is too
/// large or too small for a float becomes an infinity or zero.
std::optional<double> lp_parse_number(std::string_view text);

}  // namespace velmora

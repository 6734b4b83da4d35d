#include "utils/number_text.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "utils/text.hpp"

namespace velmora {
namespace {

/// A finite, non-negative number as d.ddd times ten to the `exponent`.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Taken from the scientific form, because the fixed form prints 1e23 as 99999999999999991611392.
Decimal shortest_decimal(double magnitude) {
    std::array<char, 32> buffer{};
    const char* end =
        std::to_chars(buffer.begin(), buffer.end(), magnitude, std::chars_format::scientific).ptr;
    Decimal decimal;
    const char* at = buffer.data();
    for (; *at != 'e'; ++at) {
        if (*at != '.') decimal.digits += *at;
    }
    std::from_chars(at + (at[1] == '+' ? 2 : 1), end, decimal.exponent);
    return decimal;
}

}  // namespace

void append_plain_number(std::string& text, double value) {
    if (std::isnan(value)) return append(text, "NaN");
    if (std::signbit(value)) text += '-';
    const double magnitude = std::abs(value);
    if (std::isinf(magnitude)) return append(text, "inf");
    if (magnitude < 1e15 && magnitude == std::trunc(magnitude)) {
        return append(text, static_cast<std::int64_t>(magnitude));
    }

    const auto [digits, exponent] = shortest_decimal(magnitude);
    if (exponent < 0) return append(text, "0.", std::string(-exponent - 1, '0'), digits);
    const std::size_t whole = exponent + 1;
    if (whole >= digits.size()) return append(text, digits, std::string(whole - digits.size(), '0'));
    append(text, std::string_view(digits).substr(0, whole), '.', std::string_view(digits).substr(whole));
}

std::string debug_number_text(double value) {
    const double magnitude = std::abs(value);
    if (!std::isfinite(value)) return concat(value);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16)) {
        return concat(value, magnitude == std::trunc(magnitude) ? ".0" : "");
    }
    auto [digits, exponent] = shortest_decimal(magnitude);
    if (digits.size() > 1) digits.insert(1, 1, '.');
    return concat(value < 0 ? "-" : "", digits, 'e', exponent);
}

}  // namespace velmora

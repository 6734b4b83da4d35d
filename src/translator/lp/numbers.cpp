#include "translator/lp/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "utils/unicode.hpp"

namespace velmora {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Whether a decimal number outside the range of floats lies above it.
bool overflows(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    const std::string_view exponent = number.substr(mantissa.size());
    std::int64_t power = 0;
    for (const char c : exponent) {
        if (is_digit(c)) power = std::min<std::int64_t>(10 * power + (c - '0'), std::int64_t{1} << 48);
    }
    const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
    const auto leading = static_cast<std::int64_t>(mantissa.find_first_not_of("0."));
    return point - leading + (exponent.contains('-') ? -power : power) > 0;
}

}  // namespace

std::size_t lp_number_length(std::string_view text) {
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    const auto run_end = [&](std::size_t i) {
        while (is_digit(at(i)) || at(i) == '.') ++i;
        return i;
    };
    const std::size_t mantissa = run_end(0);
    if (mantissa == 0 || (at(mantissa) != 'e' && at(mantissa) != 'E')) return mantissa;
    const std::size_t digits = mantissa + (at(mantissa + 1) == '+' || at(mantissa + 1) == '-' ? 2 : 1);
    return is_digit(at(digits)) ? run_end(digits) : mantissa;
}

std::optional<double> lp_parse_number(std::string_view text) {
    const bool is_negative = text.starts_with('-');
    if (is_negative || text.starts_with('+')) text = trim_start(text.substr(1));
    if (text.empty() || text.front() == '-') return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || std::isnan(value)) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        value = overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return is_negative ? -value : value;
}

}  // namespace velmora

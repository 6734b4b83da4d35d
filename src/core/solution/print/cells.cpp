#include "core/solution/print/cells.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>

#include "utils/overloaded.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

/// With `precision` digits after the point, and ties rounded to even.
std::string rounded_text(double value, std::chars_format format, std::size_t precision) {
    constexpr std::size_t longest_rest = std::numeric_limits<double>::max_exponent10 + 3;
    std::string text(longest_rest + precision, '\0');
    const char* end =
        std::to_chars(text.data(), text.data() + text.size(), value, format, static_cast<int>(precision)).ptr;
    return {text.c_str(), end};
}

/// Of a text with a point; one digit stays behind it.
std::string trim_trailing_zeros(std::string text) {
    text.resize(std::max(text.find_last_not_of('0'), text.find('.') + 1) + 1);
    return text;
}

std::string format_integer_cell(std::integral auto value, std::size_t width) {
    std::string text = concat(value);
    if (text.size() <= width) return text;
    const std::size_t point = text.starts_with('-') ? 2 : 1;
    const std::size_t exponent = text.size() - point;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.size() > point) text.insert(point, 1, '.');
    return right_aligned(concat(text, 'e', exponent), width);
}

std::string format_real_cell(double value, std::size_t width) {
    // The shortest forms are "1.0" and "1e3".
    width = std::max<std::size_t>(width, 3);
    if (!std::isfinite(value)) return right_aligned(concat(value), width);

    const std::size_t whole = rounded_text(value, std::chars_format::fixed, 0).size();
    if (whole + 2 <= width) {
        const std::string text = rounded_text(value, std::chars_format::fixed, width - whole - 1);
        return trim_trailing_zeros(right_aligned(text, width));
    }
    const std::string text = rounded_text(value, std::chars_format::scientific, width > 4 ? width - 4 : 0);
    const std::size_t exponent_at = text.find('e') + 1;
    return right_aligned(concat(text.substr(0, exponent_at), std::stoi(text.substr(exponent_at))), width);
}

}  // namespace

std::string right_aligned(std::string_view text, std::size_t width) {
    return std::string(width - std::min(width, character_count(text)), ' ').append(text);
}

std::size_t least_column_width(Vtype vtype) {
    if (vtype == Vtype::Binary) return 0;
    return vtype == Vtype::Real ? 4 : 2;
}

std::string value_cell(const SampleCol& column, std::size_t sample, std::size_t width) {
    const auto value = column.get(sample);
    if (!value) return std::string(missing_cell);
    return std::visit(Overloaded{[](std::uint8_t binary) { return concat(binary != 0 ? 1 : 0); },
                                 [](std::int8_t spin) { return concat(spin == 1 ? 1 : -1); },
                                 [&](std::int64_t integer) { return format_integer_cell(integer, width); },
                                 [&](double real) { return format_real_cell(real, width); }},
                      *value);
}

std::string metadata_cell(const Solution& solution, Metadata field, std::size_t sample, std::size_t width) {
    if (field == Metadata::Feasible) {
        if (const auto feasible = entry_of(solution.feasible, sample)) return *feasible ? "t" : "f";
    } else if (field == Metadata::Count) {
        if (const auto count = solution.counts.get(sample)) return format_integer_cell(*count, width);
    } else {
        const auto& values = field == Metadata::RawEnergy ? solution.raw_energies : solution.obj_values;
        if (const auto value = entry_of(values, sample)) return format_real_cell(*value, width);
    }
    return std::string(missing_cell);
}

}  // namespace velmora

// The cells of a printed table. A number aims at the given width, but is never cut to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/solution/solution.hpp"

namespace velmora {

inline constexpr std::string_view missing_cell = "?";

std::string right_aligned(std::string_view text, std::size_t width);

/// The width that a column of this kind starts from.
std::size_t least_column_width(Vtype vtype);

/// "0" or "1" for Binary and "1" or "-1" for Spin, whatever is stored; "12345" or "1.23456e5" for Integer;
/// "3.142" or "1.2e3" for Real.
std::string value_cell(const SampleCol& column, std::size_t sample, std::size_t width);

enum class Metadata : std::uint8_t { Feasible, RawEnergy, ObjValue, Count };

std::string metadata_cell(const Solution& solution, Metadata field, std::size_t sample, std::size_t width);

}  // namespace velmora

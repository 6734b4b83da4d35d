#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

/// Whether an objective is to be made small or large.
enum class Sense : std::uint8_t { Min, Max };

inline constexpr std::array<std::string_view, 2> sense_names{"Min", "Max"};

constexpr std::string_view format_sense(Sense sense) { return sense == Sense::Min ? "Minimize" : "Maximize"; }

}  // namespace velmora

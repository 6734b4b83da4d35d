#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace velmora {

/// `Ghost` marks the slot of a removed variable; it is never the type of a live one.
enum class Vtype : std::uint8_t { Binary, Spin, Integer, Real, Ghost };

inline constexpr std::array<std::string_view, 5> vtype_names{"Binary", "Spin", "Integer", "Real", "__Ghost"};

constexpr std::string_view vtype_name(Vtype vtype) { return vtype_names[std::to_underlying(vtype)]; }

/// Whether a variable of this type has bounds of its own choosing.
constexpr bool takes_bounds(Vtype vtype) { return vtype == Vtype::Integer || vtype == Vtype::Real; }

}  // namespace velmora

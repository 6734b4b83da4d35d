#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace velmora {

enum class Comparator : std::uint8_t { Eq, Le, Ge };

inline constexpr std::array<std::string_view, 3> comparator_names{"Eq", "Le", "Ge"};

constexpr std::string_view comparator_token(Comparator comparator) {
    return std::array<std::string_view, 3>{"==", "<=", ">="}[std::to_underlying(comparator)];
}

}  // namespace velmora

#pragma once

#include <bit>
#include <cstdint>

namespace velmora {

/// A key that sorts as IEEE 754 totalOrder: -NaN < -inf < ... < -0.0 < 0.0 < ... < inf < NaN.
constexpr std::int64_t total_order_key(double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    return bits < 0 ? bits ^ INT64_MAX : bits;
}

}  // namespace velmora

// The arithmetic of evaluation, on several samples side by side. A lane is one sample: it sees the same
// operations in the same order whatever the width and whatever the processor, so its bits never differ.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/term/terms.hpp"

namespace velmora {

/// One number for each sample of a block. The widths are 1, `narrow_block` and `wide_block`.
template <std::size_t width>
struct alignas(std::min<std::size_t>(width * sizeof(double), 64)) Lanes : std::array<double, width> {};

inline constexpr std::size_t narrow_block = 8;
inline constexpr std::size_t wide_block = 32;

/// A variable that is 0 or 1 in every sample of a wide block: bit i is its value in lane i.
using BitLanes = std::uint32_t;
static_assert(sizeof(BitLanes) * 8 == wide_block);

/// One word of flags for each sample of a block.
template <std::size_t width>
using FlagLanes = std::array<std::uint64_t, width>;

/// Both ends belong to the interval, and NaN lies in none.
struct Interval {
    double lower;
    double upper;
};

template <std::size_t width>
struct LaneArithmetic {
    /// The offset plus each term in its stored order. `x[v]` must hold the values of every factor v.
    static Lanes<width> polynomial(double offset, const Terms& terms, const Lanes<width>* x) noexcept;

    /// Sets `flag` in the word of each sample whose value lies in the interval.
    static void flag_within(const Lanes<width>& values, Interval interval, std::uint64_t flag,
                            FlagLanes<width>& words) noexcept;
};

/// The result of `polynomial`, in less time: multiplying by 0 or 1 is exact, so a term's factors can be
/// combined first, for all lanes at once.
Lanes<wide_block> polynomial_of_bits(double offset, const Terms& terms, const BitLanes* x) noexcept;

/// Of up to `wide_block` cells, each 0 or 1.
BitLanes pack_bits(std::span<const std::uint8_t> cells) noexcept;
Lanes<wide_block> lanes_of_bits(BitLanes bits) noexcept;

}  // namespace velmora

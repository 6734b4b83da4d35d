#include "core/evaluation/lanes.hpp"

#include <boost/endian/conversion.hpp>

// One copy of a function for each vector width, chosen when the module is loaded. Clang cannot do this for
// templates, and the choosing needs glibc.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#define FOR_EACH_VECTOR_WIDTH [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define FOR_EACH_VECTOR_WIDTH
#endif

namespace velmora {
namespace {

/// Unrolled once it is vectorised, so that the running sums can stay in registers. A count as large as the
/// width would unroll it first, and leave it scalar.
template <std::size_t width, class Step>
[[gnu::always_inline]] inline void each_lane(Step step) {
    if constexpr (width == wide_block) {
#pragma GCC ivdep
#pragma GCC unroll 16
        for (std::size_t lane = 0; lane < width; ++lane) step(lane);
    } else {
#pragma GCC ivdep
#pragma GCC unroll 4
        for (std::size_t lane = 0; lane < width; ++lane) step(lane);
    }
}

constexpr auto lanes_of_byte = [] {
    std::array<Lanes<8>, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        for (std::size_t bit = 0; bit < 8; ++bit) table[byte][bit] = byte >> bit & 1;
    }
    return table;
}();

/// Calls `step(lane, value)` with each bit as a float, which a table supplies a byte at a time.
template <class Step>
[[gnu::always_inline]] inline void each_bit(BitLanes bits, Step step) {
    const auto each_of_byte = [&](std::size_t first) __attribute__((always_inline)) {
        const Lanes<8>& values = lanes_of_byte[bits >> first & 0xff];
        each_lane<8>([&](std::size_t i) { step(first + i, values[i]); });
    };
    // Written out, or the compiler would vectorise the loop over the bytes instead of those over the lanes.
    each_of_byte(0);
    each_of_byte(8);
    each_of_byte(16);
    each_of_byte(24);
}

/// Returning a running sum itself would keep it in the caller's memory throughout.
template <std::size_t width>
[[gnu::always_inline]] inline Lanes<width> copy_of(const Lanes<width>& sum) {
    Lanes<width> copy;
    each_lane<width>([&](std::size_t i) { copy[i] = sum[i]; });
    return copy;
}

}  // namespace

template <std::size_t width>
FOR_EACH_VECTOR_WIDTH Lanes<width> LaneArithmetic<width>::polynomial(double offset, const Terms& terms,
                                                                     const Lanes<width>* x) noexcept {
    Lanes<width> sum;
    each_lane<width>([&](std::size_t i) { sum[i] = offset; });
    for (const LinearTerm term : terms.linear) {
        each_lane<width>([&](std::size_t i) { sum[i] += term.coefficient * x[term.variable][i]; });
    }
    for (const QuadraticTerm term : terms.quadratic) {
        each_lane<width>([&](std::size_t i) { sum[i] += (term.coefficient * x[term.v][i]) * x[term.u][i]; });
    }
    for (const HigherOrderTerm& term : terms.higher_order) {
        Lanes<width> product;
        each_lane<width>([&](std::size_t i) { product[i] = 1.0; });
        for (const VarId factor : term.factors) {
            each_lane<width>([&](std::size_t i) { product[i] *= x[factor][i]; });
        }
        each_lane<width>([&](std::size_t i) { sum[i] += term.coefficient * product[i]; });
    }
    return copy_of(sum);
}

template <std::size_t width>
FOR_EACH_VECTOR_WIDTH void LaneArithmetic<width>::flag_within(const Lanes<width>& values, Interval interval,
                                                              std::uint64_t flag,
                                                              FlagLanes<width>& words) noexcept {
    each_lane<width>([&](std::size_t i) {
        const std::uint64_t above = interval.lower <= values[i] ? flag : 0;
        const std::uint64_t below = values[i] <= interval.upper ? flag : 0;
        words[i] |= above & below;
    });
}

template struct LaneArithmetic<1>;
template struct LaneArithmetic<narrow_block>;
template struct LaneArithmetic<wide_block>;

FOR_EACH_VECTOR_WIDTH Lanes<wide_block> polynomial_of_bits(double offset, const Terms& terms,
                                                           const BitLanes* x) noexcept {
    Lanes<wide_block> sum;
    each_lane<wide_block>([&](std::size_t i) { sum[i] = offset; });
    for (const LinearTerm term : terms.linear) {
        each_bit(x[term.variable], [&](std::size_t i, double bit) { sum[i] += term.coefficient * bit; });
    }
    for (const QuadraticTerm term : terms.quadratic) {
        each_bit(x[term.u] & x[term.v], [&](std::size_t i, double bit) { sum[i] += term.coefficient * bit; });
    }
    for (const HigherOrderTerm& term : terms.higher_order) {
        BitLanes product = ~BitLanes{0};
        for (const VarId factor : term.factors) product &= x[factor];
        each_bit(product, [&](std::size_t i, double bit) { sum[i] += term.coefficient * bit; });
    }
    return copy_of(sum);
}

BitLanes pack_bits(std::span<const std::uint8_t> cells) noexcept {
    BitLanes bits = 0;
    std::size_t lane = 0;
    for (; lane + 8 <= cells.size(); lane += 8) {
        // The product gathers the lowest bit of each of eight bytes in its highest byte.
        const std::uint64_t bytes = boost::endian::load_little_u64(&cells[lane]);
        bits |= (bytes * 0x0102'0408'1020'4080 >> 56) << lane;
    }
    for (; lane < cells.size(); ++lane) bits |= BitLanes{cells[lane]} << lane;
    return bits;
}

FOR_EACH_VECTOR_WIDTH Lanes<wide_block> lanes_of_bits(BitLanes bits) noexcept {
    Lanes<wide_block> lanes;
    each_bit(bits, [&](std::size_t i, double bit) { lanes[i] = bit; });
    return lanes;
}

}  // namespace velmora

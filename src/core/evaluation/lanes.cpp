#include "core/evaluation/lanes.hpp"

// One copy of a function for each vector width, chosen when the module is loaded. Clang cannot do this for
// templates, and the choosing needs glibc.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#define FOR_EACH_VECTOR_WIDTH [[gnu::target_clones("avx512f", "avx2", "default")]]
#else
#define FOR_EACH_VECTOR_WIDTH
#endif

namespace velmora {
namespace {

/// Unrolled once it is vectorised, so that the running sums can stay in registers.
template <std::size_t width, class Step>
[[gnu::always_inline]] inline void each_lane(Step step) {
#pragma GCC ivdep
#pragma GCC unroll 16
    for (std::size_t lane = 0; lane < width; ++lane) step(lane);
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
    // Returning `sum` itself would keep it in the caller's memory throughout.
    Lanes<width> result;
    each_lane<width>([&](std::size_t i) { result[i] = sum[i]; });
    return result;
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

}  // namespace velmora

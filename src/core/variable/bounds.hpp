#pragma once

#include <optional>
#include <string>

#include "utils/debug_text.hpp"

namespace velmora {

/// One side of a range: a number, or nothing for no limit.
using Bound = std::optional<double>;
inline constexpr Bound unbounded = std::nullopt;

/// The range of a variable. Nothing requires `lower` to be at most `upper`.
struct Bounds {
    Bound lower;
    Bound upper;

    /// NaN lies only in a range without limits.
    bool contains(double value) const { return (!lower || *lower <= value) && (!upper || value <= *upper); }
    bool operator==(const Bounds&) const = default;
};

/// A range as a caller asks for it: a side that is not given is filled in from the variable's type.
struct LazyBounds {
    std::optional<Bound> lower;
    std::optional<Bound> upper;

    static LazyBounds of(const Bounds& bounds) {
        return {std::make_optional(bounds.lower), std::make_optional(bounds.upper)};
    }
};

/// "Bounds { lower: 0, upper: unlimited }"
std::string format_bounds_debug(const Bounds& bounds, Layout layout);
/// "{ lower: None, upper: 5 }"
std::string format_lazy_bounds(const LazyBounds& bounds);
/// "LazyBounds { lower: None, upper: Some(Some(5.0)) }"
std::string format_lazy_bounds_debug(const LazyBounds& bounds);

}  // namespace velmora

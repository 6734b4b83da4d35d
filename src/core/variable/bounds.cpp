#include "core/variable/bounds.hpp"

#include "utils/text.hpp"

namespace velmora {
namespace {

std::string bound_text(const Bound& bound) { return bound ? concat(*bound) : "unlimited"; }

std::string side_text(const std::optional<Bound>& side) { return side ? bound_text(*side) : "None"; }

std::string side_debug_text(const std::optional<Bound>& side) {
    if (!side) return "None";
    const Bound& bound = *side;
    return bound ? concat("Some(Some(", debug_number_text(*bound), "))") : "Some(Unbounded)";
}

}  // namespace

std::string format_bounds_debug(const Bounds& bounds, Layout layout) {
    return DebugText::record("Bounds", layout)
        .field("lower", bound_text(bounds.lower))
        .field("upper", bound_text(bounds.upper))
        .finish();
}

std::string format_lazy_bounds(const LazyBounds& bounds) {
    return concat("{ lower: ", side_text(bounds.lower), ", upper: ", side_text(bounds.upper), " }");
}

std::string format_lazy_bounds_debug(const LazyBounds& bounds) {
    return DebugText::record("LazyBounds", Layout::SingleLine)
        .field("lower", side_debug_text(bounds.lower))
        .field("upper", side_debug_text(bounds.upper))
        .finish();
}

}  // namespace velmora

#include "py_bindings/py_bounds.hpp"

#include "py_bindings/binding/class.hpp"

namespace velmora::py {
namespace {

constexpr auto doc = R"(Represents bounds for a variable (only supported for real and integer variables).

Parameters
----------
lower, upper : float, Unbounded or None, optional
    A side that is left out or None keeps the default of the variable's type:
    0 below and no limit above.

Examples
--------
>>> import velmora as vl
>>> print(vl.Bounds(-1.5, vl.Unbounded))
{ lower: -1.5, upper: unlimited })";

LazyBounds new_bounds(BoundValue lower, BoundValue upper) { return {lower.side, upper.side}; }
BoundValue lower(const LazyBounds& self) { return {self.lower}; }
BoundValue upper(const LazyBounds& self) { return {self.upper}; }

UnboundedMarker refuse_unbounded() {
    throw PyError(PyExc_RuntimeError, "Unbounded cannot be instantiated directly. Use the `Unbounded` type.");
}

std::string_view unbounded_text(const UnboundedMarker&) { return "Unbounded"; }

}  // namespace

Object Converter<BoundValue>::to(const BoundValue& value) {
    if (!value.side) return Object::none();
    return *value.side ? to_python(**value.side) : to_python(UnboundedMarker{});
}

BoundValue Converter<BoundValue>::from(const Object& object) {
    if (object.is_none()) return {};
    if (object.is(class_object<UnboundedMarker>()) || is_instance<UnboundedMarker>(object)) {
        return {std::make_optional(unbounded)};
    }
    if (const Bound number = try_float(object)) return {std::make_optional(number)};
    throw PyError(PyExc_TypeError, "Expected float, None, or 'Unbounded'");
}

ClassSpec describe_class(Type<LazyBounds>) {
    const Members members{
        constructor<new_bounds, "Bounds(lower=..., upper=...)">(),
        property<lower>("lower"),
        property<upper>("upper"),
        slot::str<format_lazy_bounds>(),
        slot::repr<format_lazy_bounds_debug>(),
    };
    return {.name = "Bounds", .doc = doc, .members = members};
}

ClassSpec describe_class(Type<UnboundedMarker>) {
    const Members members{
        constructor<refuse_unbounded, "Unbounded()">(),
        slot::str<unbounded_text>(),
        slot::repr<unbounded_text>(),
    };
    return {.name = "Unbounded", .members = members};
}

}  // namespace velmora::py

#pragma once

#include "core/variable/bounds.hpp"
#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

/// The payload of `Unbounded`.
struct UnboundedMarker {};

ClassSpec describe_class(Type<LazyBounds>);
ClassSpec describe_class(Type<UnboundedMarker>);

/// One side of a requested range: None, a number, or `Unbounded` (the class or an instance).
struct BoundValue {
    std::optional<Bound> side;
};

template <>
struct Converter<BoundValue> {
    static Object to(const BoundValue& value);
    static BoundValue from(const Object& object);
};

}  // namespace velmora::py

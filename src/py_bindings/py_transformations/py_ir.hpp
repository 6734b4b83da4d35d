// The classes `IR`, `LogElement` and `ActionType`.
#pragma once

#include "py_bindings/binding/convert.hpp"
#include "transformations/ir.hpp"

namespace velmora::py {

/// A log never changes, so its elements share it.
struct PyLogElement {
    ExecutionLog log;
    const LogElement* step;
};

ClassSpec describe_class(Type<IR>);
ClassSpec describe_class(Type<PyLogElement>);
ClassSpec describe_class(Type<ActionType>);

/// Members compare by identity, so the class's own objects are handed out.
template <>
struct Converter<ActionType> {
    static Object to(ActionType action);
    static ActionType from(const Object& object) { return *Ref<ActionType>(object); }
};

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

/// Copies share one map. It is a dict from str, which needs no lock and stays sound when a value's `__del__`
/// or `__str__` comes back to it.
struct ModelMetadata {
    Object entries = make_dict();
};

ClassSpec describe_class(Type<ModelMetadata>);

}  // namespace velmora::py

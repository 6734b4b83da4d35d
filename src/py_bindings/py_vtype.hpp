#pragma once

#include "core/variable/vtype.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Vtype>);

}  // namespace velmora::py

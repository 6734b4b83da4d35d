#pragma once

#include "core/model/sense.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Sense>);

}  // namespace velmora::py

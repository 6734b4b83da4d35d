#pragma once

#include "core/specs/specs.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<ConstraintType>);
ClassSpec describe_class(Type<ModelSpecs>);

}  // namespace velmora::py

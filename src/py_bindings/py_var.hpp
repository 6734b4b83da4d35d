#pragma once

#include "core/environment/environment.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<VarRef>);

/// Raises `VariableNotExistingError` for a removed variable.
const VarRef& require_live(const VarRef& variable);

}  // namespace velmora::py

#pragma once

#include "core/environment/environment.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<VarRef>);

/// Raises `VariableNotExistingError` for a removed variable.
const VarRef& require_live(const VarRef& variable);

/// Raises `VariableNotExistingError` when another variable has taken the slot of a removed one, where a
/// removed variable that left a ghost is taken as it is.
const VarRef& require_unreplaced(const VarRef& variable);

}  // namespace velmora::py

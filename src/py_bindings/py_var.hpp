#pragma once

#include "core/environment/environment.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

/// A `Variable` keeps the reference that it was made with; a removal changes its environment, not it.
template <>
inline constexpr bool immutable<VarRef> = true;

ClassSpec describe_class(Type<VarRef>);

// A million variables are a million of these objects: the header, an environment, a position and an era.
static_assert(sizeof(Instance<VarRef>) == 32);

[[noreturn, gnu::cold]] void raise_variable_not_existing();

/// Raises `VariableNotExistingError` for a removed variable.
inline const VarRef& require_live(const VarRef& variable) {
    if (variable_is_missing(variable)) [[unlikely]]
        raise_variable_not_existing();
    return variable;
}

/// Raises `VariableNotExistingError` when another variable has taken the slot of a removed one, where a
/// removed variable that left a ghost is taken as it is.
const VarRef& require_unreplaced(const VarRef& variable);

}  // namespace velmora::py

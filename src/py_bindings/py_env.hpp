#pragma once

#include <optional>

#include "core/environment/environment.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Environment>);

/// The environment of the `with` block that the calling thread is in.
std::optional<Environment> active_environment();

/// The given environment, else the active one; raises `NoActiveEnvironmentFoundError` without either.
Environment current_environment(std::optional<Environment> given = std::nullopt);

}  // namespace velmora::py

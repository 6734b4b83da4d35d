#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

/// The members of `Solution` that render it as a table.
Members solution_printing();

}  // namespace velmora::py

#pragma once

#include "core/solution/statistics.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<ValueSource>);

/// The methods of `Solution` that summarise it.
Members solution_statistics();

}  // namespace velmora::py

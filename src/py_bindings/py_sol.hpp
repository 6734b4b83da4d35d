// The class `Solution`. A function returns one as `SharedSolution(std::move(solution))`.
#pragma once

#include "core/solution/solution.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<SharedSolution>);

}  // namespace velmora::py

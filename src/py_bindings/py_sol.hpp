// The class `Solution`. A function returns one as `SharedSolution(std::move(solution))`.
#pragma once

#include "core/solution/solution.hpp"
#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<SharedSolution>);

/// On the way in, a copy. It takes constant time and needs neither a lock nor a borrow afterwards.
template <>
struct Converter<Solution> {
    static Object to(Solution solution) { return to_python(SharedSolution(std::move(solution))); }
    static Solution from(const Object& object) { return *lock_or_panic(*Ref<SharedSolution>(object)); }
};

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/instance.hpp"
#include "transformations/passes/special/if_else.hpp"

namespace velmora::py {

struct PyIfElsePass {
    static constexpr bool thread_bound = true;

    PassOf<IfElsePass> pass;
};

ClassSpec describe_class(Type<PyIfElsePass>);

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/instance.hpp"
#include "transformations/pass.hpp"

namespace velmora::py {

struct PassManager {
    static constexpr bool thread_bound = true;

    Passes passes;
};

ClassSpec describe_class(Type<PassManager>);

}  // namespace velmora::py

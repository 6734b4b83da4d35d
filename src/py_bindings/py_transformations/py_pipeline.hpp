#pragma once

#include "py_bindings/binding/instance.hpp"
#include "transformations/passes/special/pipeline.hpp"

namespace velmora::py {

struct PyPipeline {
    static constexpr bool thread_bound = true;

    Pipeline pipeline;
};

ClassSpec describe_class(Type<PyPipeline>);

}  // namespace velmora::py

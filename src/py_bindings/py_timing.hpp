#pragma once

#include "core/solution/timing.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

struct Timer {
    Instant start;
};

ClassSpec describe_class(Type<Timer>);
ClassSpec describe_class(Type<Timing>);

}  // namespace velmora::py

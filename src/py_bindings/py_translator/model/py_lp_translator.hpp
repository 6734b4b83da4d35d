#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

struct LpTranslator {};

ClassSpec describe_class(Type<LpTranslator>);

}  // namespace velmora::py

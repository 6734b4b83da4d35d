#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

/// The methods of `Expression` and of `Model` that take samples.
Members expression_evaluation();
Members model_evaluation();

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/module.hpp"

namespace velmora::py {

void register_utils_module(const Module& utils);

}  // namespace velmora::py

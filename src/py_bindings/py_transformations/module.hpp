#pragma once

#include "py_bindings/binding/module.hpp"

namespace velmora::py {

void register_transformations_module(const Module& transformations);

}  // namespace velmora::py

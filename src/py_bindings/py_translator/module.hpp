#pragma once

#include "py_bindings/binding/module.hpp"

namespace velmora::py {

void register_translator_module(const Module& translator);

}  // namespace velmora::py

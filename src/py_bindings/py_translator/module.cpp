#include "py_bindings/py_translator/module.hpp"

namespace velmora::py {

void register_translator_module([[maybe_unused]] const Module& translator) {}

}  // namespace velmora::py

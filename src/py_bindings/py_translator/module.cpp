#include "py_bindings/py_translator/module.hpp"

#include "py_bindings/py_translator/model/py_lp_translator.hpp"

namespace velmora::py {

void register_translator_module(const Module& translator) { translator.add_classes<LpTranslator>(); }

}  // namespace velmora::py

#include "py_bindings/py_translator/module.hpp"

#include "py_bindings/py_translator/translators.hpp"

namespace velmora::py {

void register_translator_module(const Module& translator) {
    translator.add_classes<Qubo, QuboTranslator, BqmTranslator, CqmTranslator>();
    translator.add_classes<DwaveTranslator, QctrlTranslator, LpTranslator>();
    translator.add_classes<IbmTranslator, ZibTranslator, AwsTranslator, NumpyTranslator>();
}

}  // namespace velmora::py

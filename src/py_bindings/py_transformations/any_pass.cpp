#include "py_bindings/py_transformations/any_pass.hpp"

#include "py_bindings/py_transformations/adapters.hpp"
#include "py_bindings/py_transformations/py_if_else.hpp"
#include "py_bindings/py_transformations/py_native_passes.hpp"
#include "py_bindings/py_transformations/py_pass_bases.hpp"
#include "py_bindings/py_transformations/py_pipeline.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

template <class KindAdapter>
Pass adapt(const Object& object) {
    return std::make_shared<const KindAdapter>(object);
}

template <class Native>
Pass copy(const Object& object) {
    return std::make_shared<const Native>(*Ref<Native>(object));
}

Pass share_if_else(const Object& object) { return Ref<PyIfElsePass>(object)->pass; }

struct PassClass {
    std::string_view variant;
    PyTypeObject* (*type)();
    Pass (*convert)(const Object&);
};

constexpr std::array<PassClass, 8> pass_classes{{
    {"PyAnalysisPass", type_object<PyAnalysisPass>, adapt<PyAnalysisPassAdapter>},
    {"PyTransformationPass", type_object<PyTransformationPass>, adapt<PyTransformationPassAdapter>},
    {"PyPipeline", type_object<PyPipeline>, adapt<PyPipelineAdapter>},
    {"PyMetaAnalysisPass", type_object<PyMetaAnalysisPass>, adapt<PyMetaAnalysisAdapter>},
    {"ChangeSense", type_object<ChangeSensePass>, copy<ChangeSensePass>},
    {"MaxBias", type_object<MaxBiasAnalysis>, copy<MaxBiasAnalysis>},
    {"BinarySpin", type_object<BinarySpinPass>, copy<BinarySpinPass>},
    {"IfElse", type_object<PyIfElsePass>, share_if_else},
}};

[[noreturn]] void throw_no_pass(const Object& object) {
    std::vector<std::string_view> variants;
    std::vector<PyError> failures;
    for (const PassClass& each : pass_classes) {
        const std::string expected = Object::steal(PyType_GetName(each.type())).str();
        variants.push_back(each.variant);
        failures.push_back(
            field_error(concat("AnyPass::", each.variant, ".0"), conversion_error(object, expected)));
    }
    detail::throw_no_alternative("AnyPass", variants, failures);
}

}  // namespace

AnyPass extract_any_pass(const Object& object) {
    for (const PassClass& each : pass_classes) {
        if (PyObject_TypeCheck(object.get(), each.type())) return {each.convert(object)};
    }
    throw_no_pass(object);
}

Pass any_pass_into_pass(const AnyPass& pass) {
    if (const auto* adapter = dynamic_cast<const Adapter*>(&base_of(pass.unchecked)))
        adapter->check_overrides();
    return pass.unchecked;
}

std::vector<Pass> any_passes_into_passes(const std::vector<AnyPass>& passes) {
    std::vector<Pass> checked;
    checked.reserve(passes.size());
    for (const AnyPass& pass : passes) checked.push_back(any_pass_into_pass(pass));
    return checked;
}

Object any_pass_into_py(const Pass& pass) {
    const BasePass* base = &base_of(pass);
    if (const auto* adapter = dynamic_cast<const Adapter*>(base)) return adapter->object();
    if (const auto* native = dynamic_cast<const ChangeSensePass*>(base)) return to_python(*native);
    if (const auto* native = dynamic_cast<const MaxBiasAnalysis*>(base)) return to_python(*native);
    if (const auto* native = dynamic_cast<const BinarySpinPass*>(base)) return to_python(*native);
    return to_python(PyIfElsePass{std::get<PassOf<IfElsePass>>(pass)});
}

}  // namespace velmora::py

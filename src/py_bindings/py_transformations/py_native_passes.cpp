#include "py_bindings/py_transformations/py_native_passes.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_transformations/pass_errors.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

template <class Native, class... Parameters>
Native create(Parameters... parameters) {
    return Native(std::move(parameters)...);
}

template <class Native, auto getter>
auto ask(const Native& self) {
    return (self.*getter)();
}

template <class Native>
ClassSpec describe_pass(std::string_view name, const Members& own) {
    Members common{
        property<ask<Native, &Native::name>>("name", "Get the name under which the pass stores its result."),
        property<ask<Native, &Native::requirements>>("requires",
                                                     "Get the names that must come before it: none."),
        slot::repr<ask<Native, &Native::text>>()};
    if constexpr (std::derived_from<Native, TransformationPass>) {
        common.push_back(property<ask<Native, &Native::invalidates>>(
            "invalidates", "Get the names that later passes can no longer require: none."));
    }
    return {.name = name, .module = "builtins", .members = common + own};
}

}  // namespace

ClassSpec describe_class(Type<ChangeSensePass>) {
    const Members members{
        constructor<create<ChangeSensePass, Sense>, "ChangeSensePass(sense)">(),
        property<&ChangeSensePass::sense>("sense", "Get the sense that models are brought to."),
    };
    return describe_pass<ChangeSensePass>("ChangeSensePass", members);
}

ClassSpec describe_class(Type<MaxBiasAnalysis>) {
    return describe_pass<MaxBiasAnalysis>("MaxBiasAnalysis",
                                          {constructor<create<MaxBiasAnalysis>, "MaxBiasAnalysis()">()});
}

ClassSpec describe_class(Type<BinarySpinPass>) {
    const Members members{
        constructor<create<BinarySpinPass, Vtype, std::optional<std::string>>,
                    "BinarySpinPass(vtype, prefix)">(),
        property<&BinarySpinPass::vtype>("vtype", "Get the type of the new variables."),
        property<&BinarySpinPass::prefix>("prefix",
                                          "Get the prefix of their names; None stands for \"x\" or \"s\"."),
    };
    return describe_pass<BinarySpinPass>("BinarySpinPass", members);
}

}  // namespace velmora::py

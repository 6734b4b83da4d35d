#include "py_bindings/binding/members.hpp"
#include "py_bindings/py_translator/helper_script.hpp"
#include "py_bindings/py_translator/translators.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto to_zu = R"(Convert a `dimod.ConstrainedQuadraticModel` into a model, by way of LP text.

The labels of its variables and constraints become their names.

Raises
------
TypeError
    If `cqm` is no CQM.
ValueError
    If dimod cannot write it as LP text, as with spin variables or soft constraints.
TranslationError
    If `LpTranslator.to_zu` refuses that text.)";

constexpr auto from_zu = R"(Convert a model into a `dimod.ConstrainedQuadraticModel`, by way of LP text.

A CQM is always minimized, so the objective of a maximized model is negated.

Raises
------
TranslationError
    If `LpTranslator.from_zu` refuses the model.)";

}  // namespace doc

Object to_zu(const Object& cqm) { return run_helper_script(script::cqm_to_zu, "extract", cqm); }

Object from_zu(const Object& model) { return run_helper_script(script::cqm_from_zu, "extract", model); }

}  // namespace

ClassSpec describe_class(Type<CqmTranslator>) {
    return {
        .name = "CqmTranslator",
        .module = translator_module,
        .doc =
            "Utility class for converting between dimod.ConstrainedQuadraticModel (CQM) and symbolic\nmodels.",
        .members = {
            static_method<to_zu, "to_zu(cqm)">(doc::to_zu),
            static_method<from_zu, "from_zu(model)">(doc::from_zu),
        }};
}

}  // namespace velmora::py

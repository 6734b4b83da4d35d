#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_sol_builders.hpp"
#include "py_bindings/py_translator/solution/result_translator.hpp"

namespace velmora::py {
namespace {

constexpr auto to_zu_doc = R"(Extract a solution from a ZIB model.

The solution has one sample and the model's sense. For a variable that is not Real, a value
within 1e-6 of an integer is that integer, and any other is cut toward zero.

Parameters
----------
model : pyscipopt.Model
    A solved model. Its variables whose names the environment lacks are left out.)";

SharedSolution translate(SampleDict sample, Sense sense, std::optional<Timing> timing,
                         std::optional<Environment> env) {
    auto solution = solution_from_scip_sample(sample.maps, current_environment(std::move(env)));
    if (solution) solution->sense = sense;
    return finish_solution(std::move(solution), timing);
}

Object to_zu(const Object& model, std::optional<Timing> timing, std::optional<Environment> env) {
    return run_helper_script(script::zib_to_zu, "extract", model, timing,
                             current_environment(std::move(env)));
}

}  // namespace

ClassSpec describe_class(Type<ZibTranslator>) {
    static const std::string doc = concat(to_zu_doc, to_zu_doc_ending);
    return {.name = "ZibTranslator",
            .module = translator_module,
            .doc = "Utility class for converting between a Zib solution and our solution format.",
            .members = {
                static_method<translate, "translate(sample, sense, timing, env)">(),
                static_method<to_zu, "to_zu(model, timing=None, env=None)">(doc),
            }};
}

}  // namespace velmora::py

#include "py_bindings/py_index.hpp"
#include "py_bindings/py_translator/solution/result_translator.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

constexpr auto to_zu_doc = R"(Convert an IBM solution to our solution format.

The measured bits are stored as 0 and 1, also for Spin variables.

Parameters
----------
result : PrimitiveResult[PubResult]
    The result of a sampler, whose first circuit was measured into the register "meas".
quadratic_program : QuadraticProgram
    The program that was sampled. Qubit i belongs to the variable that is named like its
    i-th variable, and its objective gives the energies.)";

SharedSolution translate(const std::vector<std::vector<std::int64_t>>& samples,
                         const std::vector<VarRef>& orderings, const std::vector<double>& energies,
                         const std::vector<NonNegative>& counts, std::optional<Timing> timing,
                         std::optional<Environment> env) {
    const Environment environment = current_environment(std::move(env));
    return finish_solution(
        solution_from_ibm_samples(samples, orderings, energies, values_of(counts), environment), timing);
}

Object to_zu(const Object& result, const Object& quadratic_program, std::optional<Timing> timing,
             std::optional<Environment> env) {
    return run_helper_script(script::ibm_to_zu, "extract", result, quadratic_program, timing,
                             current_environment(std::move(env)));
}

}  // namespace

ClassSpec describe_class(Type<IbmTranslator>) {
    static const std::string doc = concat(to_zu_doc, to_zu_doc_ending);
    return {.name = "IbmTranslator",
            .module = translator_module,
            .doc = "Utility class for converting between an IBM solution and our solution format.",
            .members = {
                static_method<translate,
                              "translate(samples, orderings, energies, counts, timing=None, env=None)">(),
                static_method<to_zu, "to_zu(result, quadratic_program, timing=None, env=None)">(doc),
            }};
}

}  // namespace velmora::py

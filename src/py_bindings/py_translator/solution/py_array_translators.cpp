// `NumpyTranslator` and `AwsTranslator`, whose results are both a matrix of samples with their energies.
#include "py_bindings/py_translator/matrix_argument.hpp"
#include "py_bindings/py_translator/solution/result_translator.hpp"

namespace velmora::py {
namespace {

constexpr auto numpy_doc = R"(Convert a solution in the format of numpy arrays to our solution format.
Note that the optimization sense is always assumed to be minimization.

Equal rows become one sample, with their number as its count and the energy of the first.
For a variable that is not Real, a value within 1e-6 of an integer is that integer, and any
other is cut toward zero.

Parameters
----------
result : NDArray
    A row for each sample, and a column for each variable in the environment's order.
energies : NDArray
    The energy of each row.)";

constexpr auto aws_doc = R"(Convert an AWS Braket result to our solution format.

For a variable that is not Real, a value within 1e-6 of an integer is that integer, and any
other is cut toward zero.

Parameters
----------
aws_result : dict[str, Any]
    Holds the arrays "samples" and "energies", as `NumpyTranslator.to_zu` takes them.)";

SharedSolution translate(InputArray<double, 2> sol_agg, InputArray<std::uint64_t, 1> indices,
                         InputArray<std::uint64_t, 1> counts, InputArray<double, 1> energies,
                         std::optional<Timing> timing, std::optional<Environment> env) {
    const Environment environment = current_environment(std::move(env));
    return finish_solution(solution_from_numpy_arrays(view_of(sol_agg), indices.values(), counts.values(),
                                                      energies.values(), environment),
                           timing);
}

Member translate_method() {
    return static_method<translate, "translate(sol_agg, indices, counts, energies, timing, env)">();
}

Object numpy_to_zu(const Object& result, const Object& energies, std::optional<Timing> timing,
                   std::optional<Environment> env) {
    return run_helper_script(script::numpy_to_zu, "extract", result, energies, timing, std::move(env));
}

Object aws_to_zu(const Object& aws_result, std::optional<Timing> timing, std::optional<Environment> env) {
    return run_helper_script(script::aws_to_zu, "extract", aws_result, timing, std::move(env));
}

}  // namespace

ClassSpec describe_class(Type<NumpyTranslator>) {
    static const std::string doc = concat(numpy_doc, to_zu_doc_ending);
    return {
        .name = "NumpyTranslator",
        .module = translator_module,
        .doc =
            "Utility class for converting between a result consisting of numpy arrays and our solution\nformat.",
        .members = {
            translate_method(),
            static_method<numpy_to_zu, "to_zu(result, energies, timing=None, env=None)">(doc),
        }};
}

ClassSpec describe_class(Type<AwsTranslator>) {
    static const std::string doc = concat(aws_doc, to_zu_doc_ending);
    return {.name = "AwsTranslator",
            .module = translator_module,
            .doc = "Utility class for converting between an AWS result and our solution format.",
            .members = {
                translate_method(),
                static_method<aws_to_zu, "to_zu(aws_result, timing=None, env=None)">(doc),
            }};
}

}  // namespace velmora::py

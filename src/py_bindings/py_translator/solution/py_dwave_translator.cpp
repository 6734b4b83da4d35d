#include "py_bindings/py_translator/matrix_argument.hpp"
#include "py_bindings/py_translator/solution/result_translator.hpp"

namespace velmora::py {
namespace {

constexpr auto to_zu_doc = R"(Convert a DWave SampleSet to our solution format.

Equal samples are joined. For a variable that is not Real, a value within 1e-6 of an integer
is that integer, and any other is cut toward zero.

Parameters
----------
sample_set : dimod.SampleSet
    Its labels are the names of the variables, in any order. A label that the environment
    lacks is a `SampleUnexpectedVariableError`.)";

std::vector<std::uint64_t> non_negative(const std::vector<std::int64_t>& counts) {
    for (const std::int64_t count : counts) {
        if (count < 0) throw negative_number_error(count);
    }
    return {counts.begin(), counts.end()};
}

SharedSolution translate(NumberMatrix&& samples, const std::vector<std::string>& variables_order,
                         InputArray<std::int64_t, 1> counts, InputArray<double, 1> energy,
                         std::optional<Timing> timing, std::optional<Environment> env) {
    const Environment environment = current_environment(std::move(env));
    return samples.visit([&](auto matrix) {
        const auto& energies = energy.values();
        return finish_solution(
            solution_from_dwave_arrays(matrix, variables_order, non_negative(counts.values()), energies,
                                       environment),
            timing);
    });
}

Object to_zu(const Object& sample_set, const std::optional<Object>& timing, std::optional<Environment> env) {
    return run_helper_script(script::dwave_to_zu, "extract", sample_set, timing, std::move(env));
}

}  // namespace

ClassSpec describe_class(Type<DwaveTranslator>) {
    static const std::string doc = concat(to_zu_doc, to_zu_doc_ending);
    return {.name = "DwaveTranslator",
            .module = translator_module,
            .doc = "Utility class for converting between a DWAVE solution and our solution format.",
            .members = {
                static_method<translate,
                              "translate(samples, variables_order, counts, energy, timing=None, env=None)">(),
                static_method<to_zu, "to_zu(sample_set, timing=None, env=None)">(doc),
            }};
}

}  // namespace velmora::py

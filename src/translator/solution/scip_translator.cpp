#include "translator/solution/sample_rows.hpp"
#include "utils/expected.hpp"

namespace velmora {

std::expected<Solution, SolutionBuildErr> solution_from_scip_sample(SampleMaps sample,
                                                                    const Environment& environment) {
    for (auto& [key, value] : sample.entries) {
        const auto variable = find_variable(environment, TRY(variable_key_name(sample.keys[key])));
        if (variable) value = without_solver_noise(value, vtype_of_index(environment, variable->id));
    }
    return solution_from_dicts(sample, environment, std::nullopt, std::nullopt);
}

}  // namespace velmora

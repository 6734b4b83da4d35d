#include "translator/solution/solution_translator.hpp"

namespace velmora {

std::expected<Solution, SolutionBuildErr> solution_from_scip_sample(const SampleMaps& sample,
                                                                    const Environment& environment) {
    return solution_from_dicts(sample, environment, std::nullopt, std::nullopt);
}

}  // namespace velmora

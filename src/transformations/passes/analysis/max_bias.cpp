#include "transformations/passes/analysis/max_bias.hpp"

#include <algorithm>
#include <cmath>

#include "utils/text.hpp"

namespace velmora {

std::string MaxBias::text() const { return concat("MaxBias(val=", debug_number_text(val), ')'); }

std::string MaxBiasAnalysis::text() const { return concat("MaxBiasAnalysis(name=\"", key, "\")"); }

PassResult<AnalysisResult> MaxBiasAnalysis::run(const Model& model, const AnalysisCache&) const {
    double largest = 0.0;
    model.objective.terms->for_each([&](std::span<const VarId>, double coefficient) {
        largest = std::max(largest, std::abs(coefficient));
    });
    return std::make_shared<MaxBias>(largest);
}

}  // namespace velmora

#include "transformations/passes/transformation/change_sense.hpp"

#include "utils/text.hpp"

namespace velmora {

std::string ChangeSensePass::text() const {
    return concat("ChangeSensePass(sense=", sense_names[std::to_underlying(sense)], ", name=\"", key, "\")");
}

std::string ChangeSensePass::debug_text() const {
    return concat("ChangeSensePass { sense: ", sense_names[std::to_underlying(sense)], " }");
}

PassResult<TransformationOutcome> ChangeSensePass::run(Model model, const AnalysisCache&) const {
    if (model.sense == sense) return TransformationOutcome{std::move(model), ActionType::DidNothing};
    mul_assign_scalar(model.objective, -1.0);
    model.sense = sense;
    return TransformationOutcome{std::move(model), ActionType::DidTransform};
}

PassResult<Solution> ChangeSensePass::backwards(Solution solution, const AnalysisCache&) const {
    if (solution.obj_values) {
        for (double& value : solution.obj_values->edit()) value = -value;
    }
    return solution;
}

}  // namespace velmora

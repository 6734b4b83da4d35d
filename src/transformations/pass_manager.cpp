#include "transformations/pass_manager.hpp"

#include "core/evaluation/evaluation.hpp"
#include "transformations/execution.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

/// Looks into no pipeline and no branch: those answer for their passes.
PassResult<void> check_pass_dependencies(const Passes& passes) {
    NameSet available;
    for (const Pass& entry : passes) {
        const BasePass& pass = base_of(entry);
        for (const std::string& required : TRY(pass.requirements())) {
            if (available.contains(required)) continue;
            return std::unexpected(PassErr{
                PassErr::Kind::Failed, concat("Dependency issue: Pass '", TRY(pass.name()), "' requires '",
                                              required, "', which is not satisfied.")});
        }
        available.insert(TRY(pass.name()));
        for (const std::string& name : TRY(pass.invalidates())) available.erase(name);
        for (const std::string& name : TRY(pass.satisfies())) available.insert(name);
    }
    return {};
}

}  // namespace

PassResult<IR> pass_manager_run(const Passes& passes, const Model& model) {
    IR ir{.model = deep_clone_model(model), .untransformed_model = deep_clone_model(model)};
    TRY(check_pass_dependencies(passes));
    TRY(execute_passes(passes, ir));
    return ir;
}

std::expected<Solution, std::variant<PassErr, EvaluationErr>> pass_manager_backwards(const Passes& passes,
                                                                                     Solution solution,
                                                                                     const IR& ir) {
    solution = TRY(backwards_through_passes(passes, std::move(solution), ir));
    if (solution.n_samples != 0 && !solution.raw_energies) solution.raw_energies = solution.obj_values;
    if (ir.model.sense != ir.untransformed_model.sense) solution.sense = ir.untransformed_model.sense;
    return TRY(evaluate_model(ir.untransformed_model, std::move(solution)));
}

}  // namespace velmora

// Transforming a model with a list of passes, and mapping solutions of the result back.
#pragma once

#include "transformations/ir.hpp"
#include "transformations/pass.hpp"

namespace velmora {

/// The passes work on a copy of `model` in a copy of its environment.
PassResult<IR> pass_manager_run(const Passes& passes, const Model& model);

/// `solution` in the terms of the model that the run began with, and evaluated on that model.
std::expected<Solution, std::variant<PassErr, EvaluationErr>> pass_manager_backwards(const Passes& passes,
                                                                                     Solution solution,
                                                                                     const IR& ir);

}  // namespace velmora

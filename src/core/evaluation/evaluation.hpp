// The values of expressions and models on samples.
//
//   variable_map.hpp  matches the variables of an environment with the values of a sample, by name
//   sample_block.hpp  a few samples at a time, laid out by variable
//   lanes.hpp         the arithmetic, term by term and across the samples of a block
//
// Each function fails when the names differ from the live ones of the environment, when a term holds a
// removed variable, or when a value that it needs is missing. None may be called while the environment's
// lock, or that of a viewed solution, is held.
#pragma once

#include <expected>
#include <vector>

#include "core/model/model.hpp"
#include "core/solution/sample.hpp"

namespace velmora {

/// One value for each sample.
std::expected<std::vector<double>, EvaluationErr> evaluate_expression(const Expression& expression,
                                                                      const Solution& solution);

/// The solution with its objective values, constraint and bound flags, feasibility and best sample.
std::expected<Solution, EvaluationErr> evaluate_model(const Model& model, Solution solution);

std::expected<OwnedResult, EvaluationErr> evaluate_model_on_sample(const Model& model,
                                                                   const SampleSource& source);

/// Copies of the violated constraints, under their keys. The sample may name further variables.
std::expected<ConstraintCollection, EvaluationErr> violated_constraints_of_sample(const Model& model,
                                                                                  const SampleSource& source);

}  // namespace velmora

#include "core/evaluation/evaluation.hpp"

#include "core/evaluation/sample_block.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

using Subject = EvaluationErr::Subject;

std::expected<VariableMap, EvaluationErr> map_columns(const Environment& environment,
                                                      const Solution& solution) {
    VariableMap map = TRY(VariableMap::match(environment, solution.variable_names, Subject::Solution));
    map.keep_positions([&](std::size_t column) {
        return column < solution.samples.size() && solution.samples[column].size() >= solution.n_samples;
    });
    return map;
}

std::expected<VariableMap, EvaluationErr> map_values(const Environment& environment,
                                                     const SampleOwned& sample, ExtraNames extra_names) {
    VariableMap map =
        TRY(VariableMap::match(environment, sample.variable_names, Subject::Sample, extra_names));
    map.keep_positions([&](std::size_t position) { return position < sample.actual.size(); });
    return map;
}

std::expected<void, EvaluationErr> require_model_values(const Model& model, const VariableMap& map) {
    TRY(map.require_factors(model.objective.terms));
    for (const auto& entry : model.constraints) TRY(map.require_factors(entry.constraint.lhs.terms));
    return map.require_live_variables();
}

template <class Storage>
void append_values(std::vector<double>& values, const SampleBlock<Storage>& block,
                   const Expression& expression) {
    const auto lanes = block.value_of(expression);
    values.insert(values.end(), lanes.begin(), lanes.begin() + block.size());
}

/// Fills the block's rows of a table; `set_flags(column, flag, words)` decides one column for all of them.
template <class Storage, class SetFlags>
void fill_rows(FlagRows& rows, const SampleBlock<Storage>& block, std::size_t columns, SetFlags set_flags) {
    for (std::size_t first = 0; first < columns; first += flags_per_word) {
        FlagLanes<Storage::width> words{};
        for (std::size_t bit = 0; bit < std::min(flags_per_word, columns - first); ++bit) {
            set_flags(first + bit, std::uint64_t{1} << bit, words);
        }
        for (std::size_t lane = 0; lane < block.size(); ++lane) {
            rows.set_word(block.first() + lane, first / flags_per_word, words[lane]);
        }
    }
}

/// What a model makes of a number of samples, gathered block by block.
struct ModelResults {
    const Model& model;
    const std::vector<VarId>& variables;
    std::vector<double> obj_values;
    FlagRows constraints;
    FlagRows variable_bounds;

    ModelResults(const Model& model, const VariableMap& map, std::size_t samples)
        : model(model),
          variables(map.live_variables()),
          constraints(samples, model.constraints.size()),
          variable_bounds(samples, variables.size()) {
        obj_values.reserve(samples);
    }

    template <class Storage>
    void add(const SampleBlock<Storage>& block) {
        append_values(obj_values, block, model.objective);
        fill_rows(constraints, block, model.constraints.size(), [&](std::size_t i, auto flag, auto& words) {
            block.flag_satisfied(model.constraints[i].constraint, flag, words);
        });
        const auto environment = lock_or_panic(model.environment);
        fill_rows(variable_bounds, block, variables.size(), [&](std::size_t i, auto flag, auto& words) {
            block.flag_within(variables[i], environment->variables[variables[i]].bounds(), flag, words);
        });
    }
};

}  // namespace

std::expected<std::vector<double>, EvaluationErr> evaluate_expression(const Expression& expression,
                                                                      const Solution& solution) {
    const VariableMap map = TRY(map_columns(expression.environment, solution));
    if (solution.n_samples != 0) TRY(map.require_factors(expression.terms));
    std::vector<double> values;
    values.reserve(solution.n_samples);
    for_each_block(solution, map, expression.terms->active,
                   [&](const auto& block) { append_values(values, block, expression); });
    return values;
}

std::expected<Solution, EvaluationErr> evaluate_model(const Model& model, Solution solution) {
    const VariableMap map = TRY(map_columns(model.environment, solution));
    if (solution.n_samples != 0) TRY(require_model_values(model, map));
    ModelResults results(model, map, solution.n_samples);
    for_each_block(solution, map, map.live_variables(), [&](const auto& block) { results.add(block); });
    set_evaluation_results(solution, std::move(results.obj_values), std::move(results.constraints),
                           std::move(results.variable_bounds));
    return solution;
}

std::expected<OwnedResult, EvaluationErr> evaluate_model_on_sample(const Model& model,
                                                                   const SampleSource& source) {
    SampleOwned sample = owned_sample(source);
    const VariableMap map = TRY(map_values(model.environment, sample, ExtraNames::Refuse));
    TRY(require_model_values(model, map));
    SampleBlock<AsFloats<1>> block(map);
    block.load(sample);
    ModelResults results(model, map, 1);
    results.add(block);
    const FlagRow constraints = results.constraints[0];
    const FlagRow bounds = results.variable_bounds[0];
    return OwnedResult{.sample = std::move(sample),
                       .obj_value = results.obj_values[0],
                       .constraint_satisfaction = constraints.to_vector(),
                       .variable_bounds_satisfaction = bounds.to_vector(),
                       .feasible = constraints.all() && bounds.all()};
}

std::expected<ConstraintCollection, EvaluationErr> violated_constraints_of_sample(
    const Model& model, const SampleSource& source) {
    const SampleOwned sample = owned_sample(source);
    const VariableMap map = TRY(map_values(model.environment, sample, ExtraNames::Ignore));
    SampleBlock<AsFloats<1>> block(map);
    block.load(sample);
    ConstraintCollection violated;
    for (const auto& entry : model.constraints) {
        TRY(map.require_factors(entry.constraint.lhs.terms));
        FlagLanes<1> satisfied{};
        block.flag_satisfied(entry.constraint, 1, satisfied);
        if (satisfied[0] == 0 && !violated.insert_entry(entry)) fault("a model holds a constraint key twice");
    }
    return violated;
}

}  // namespace velmora

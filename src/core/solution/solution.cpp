#include "core/solution/solution.hpp"

#include <algorithm>
#include <string>

#include "utils/total_order.hpp"

namespace velmora {
namespace {

std::optional<std::uint64_t> best_feasible_sample(std::span<const double> obj_values,
                                                  const std::vector<bool>& feasible, Sense sense) {
    std::optional<std::uint64_t> best;
    std::int64_t best_key = 0;
    for (std::size_t sample = 0; sample < std::min(obj_values.size(), feasible.size()); ++sample) {
        if (!feasible[sample]) continue;
        const std::int64_t key = total_order_key(obj_values[sample]);
        if (!best || (sense == Sense::Max ? key >= best_key : key < best_key)) {
            best = sample;
            best_key = key;
        }
    }
    return best;
}

}  // namespace

Solution solution_for_environment(const Environment& environment, std::size_t capacity) {
    const auto record = lock_or_panic(environment);
    std::vector<SampleCol> columns;
    std::vector<std::string> names;
    columns.reserve(record->varcount());
    names.reserve(record->varcount());
    for (const VarId id : record->live_ids()) {
        columns.emplace_back(id, record->at(id).vtype, capacity);
        names.emplace_back(record->at(id).name);
    }
    return {.samples = std::move(columns), .variable_names = std::move(names)};
}

template <class Number>
std::expected<void, SampleTranslationErr> solution_push_sample(Solution& solution,
                                                               std::span<const Number> values,
                                                               std::uint64_t count,
                                                               std::optional<double> energy) {
    using Kind = SampleTranslationErr::Kind;
    auto& columns = solution.samples.edit();
    if (values.size() != columns.size()) return std::unexpected(SampleTranslationErr{Kind::IncorrectLength});
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (!columns[column].try_push(values[column])) {
            return std::unexpected(SampleTranslationErr{Kind::IncompatibleVtype});
        }
    }
    solution.counts.edit().push_back(count);
    ++solution.n_samples;
    if (energy) {
        if (!solution.raw_energies) solution.raw_energies.emplace();
        solution.raw_energies->edit().push_back(*energy);
    }
    return {};
}

template std::expected<void, SampleTranslationErr> solution_push_sample(Solution&, std::span<const double>,
                                                                        std::uint64_t, std::optional<double>);
template std::expected<void, SampleTranslationErr> solution_push_sample(Solution&,
                                                                        std::span<const std::int64_t>,
                                                                        std::uint64_t, std::optional<double>);

void set_evaluation_results(Solution& solution, std::vector<double> obj_values, FlagRows constraints,
                            FlagRows variable_bounds) {
    std::vector<bool> feasible = rows_all_true(constraints, variable_bounds);
    solution.best_sample_idx = best_feasible_sample(obj_values, feasible, solution.sense);
    solution.obj_values = std::move(obj_values);
    solution.constraints = std::move(constraints);
    solution.variable_bounds = std::move(variable_bounds);
    solution.feasible = std::move(feasible);
}

bool solution_eq(const Solution& a, const Solution& b) {
    return a.n_samples == b.n_samples && a.best_sample_idx == b.best_sample_idx && a.timing == b.timing &&
           a.counts == b.counts && a.obj_values == b.obj_values && a.raw_energies == b.raw_energies &&
           a.feasible == b.feasible && a.constraints == b.constraints &&
           a.variable_bounds == b.variable_bounds && a.variable_names == b.variable_names &&
           a.samples == b.samples;
}

}  // namespace velmora

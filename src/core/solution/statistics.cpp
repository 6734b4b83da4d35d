#include "core/solution/statistics.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <span>

#include "utils/expected.hpp"
#include "utils/text.hpp"
#include "utils/total_order.hpp"

namespace velmora {
namespace {

/// Wide enough that no sum of counts wraps.
using CountSum = unsigned __int128;

std::unexpected<ComputationErr> refuse(std::string reason) {
    return std::unexpected(ComputationErr{std::move(reason)});
}

std::expected<std::span<const double>, ComputationErr> values_of(const Solution& solution,
                                                                 ValueSource source) {
    const bool is_raw = source == ValueSource::Raw;
    const auto& values = is_raw ? solution.raw_energies : solution.obj_values;
    if (!values) return refuse(concat("Field '", is_raw ? "raw_energies" : "obj_values", "' not evaluated."));
    return values->items();
}

/// The values that have a count.
std::expected<std::span<const double>, ComputationErr> counted_values_of(const Solution& solution,
                                                                         ValueSource source) {
    const auto values = TRY(values_of(solution, source));
    return values.first(std::min(values.size(), solution.counts.size()));
}

template <class WeightOf>
double weighted_mean(std::span<const double> values, std::span<const std::uint64_t> counts,
                     WeightOf weight_of) {
    double total_weight = 0.0;
    double sum = 0.0;
    for (std::size_t sample = 0; sample < values.size(); ++sample) {
        const double weight = weight_of(static_cast<double>(counts[sample]), values[sample]);
        total_weight += weight;
        sum += weight * values[sample];
    }
    return sum / total_weight;
}

}  // namespace

std::expected<double, ComputationErr> solution_expectation_value(const Solution& solution,
                                                                 ValueSource source) {
    return weighted_mean(TRY(counted_values_of(solution, source)), solution.counts.items(),
                         [](double count, double) { return count; });
}

std::expected<double, ComputationErr> solution_temperature_weighted(const Solution& solution,
                                                                    ValueSource source, double beta) {
    if (!std::isfinite(beta) || beta < 0.0) return refuse(concat("beta needs to be >= 0, is ", beta));
    const auto values = TRY(counted_values_of(solution, source));
    const auto& counts = solution.counts.items();
    const double mean = weighted_mean(
        values, counts, [beta](double count, double value) { return count * std::exp(value * -beta); });
    const auto is_finite = [](double value) { return std::isfinite(value); };
    if (is_finite(mean) || !std::ranges::all_of(values, is_finite)) return mean;

    // The weights overflowed or all vanished. Measured from the smallest value that occurred, they cannot.
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t sample = 0; sample < values.size(); ++sample) {
        if (counts[sample] != 0) smallest = std::min(smallest, values[sample]);
    }
    return weighted_mean(values, counts, [=](double count, double value) {
        return count == 0.0 ? 0.0 : count * std::exp((value - smallest) * -beta);
    });
}

std::expected<double, ComputationErr> solution_cvar(const Solution& solution, ValueSource source,
                                                    double alpha) {
    if (!(alpha > 0.0 && alpha <= 1.0)) return refuse(concat("alpha not in (0, 1], is ", alpha));
    const auto stored = TRY(values_of(solution, source));
    if (stored.empty()) return std::numeric_limits<double>::quiet_NaN();

    std::vector<double> values(stored.begin(), stored.end());
    const double tail_size = std::ceil(alpha * static_cast<double>(values.size()));
    const auto tail_end = values.begin() + static_cast<std::ptrdiff_t>(tail_size);
    std::ranges::nth_element(values, tail_end, {}, [](double value) { return total_order_key(value); });
    return (1.0 / tail_size) * std::accumulate(values.begin(), tail_end, -0.0);
}

std::expected<double, ComputationErr> solution_feasibility_ratio(const Solution& solution) {
    if (!solution.feasible) return refuse("feasible is not set.");
    const auto& feasible = solution.feasible->items();
    const auto& counts = solution.counts.items();
    CountSum of_feasible = 0;
    CountSum of_all = 0;
    for (std::size_t sample = 0; sample < std::min(counts.size(), feasible.size()); ++sample) {
        of_feasible += feasible[sample] ? counts[sample] : 0;
        of_all += counts[sample];
    }
    return static_cast<double>(of_feasible) / static_cast<double>(of_all);
}

std::expected<std::optional<std::size_t>, ComputationErr> solution_highest_constraint_violations(
    const Solution& solution) {
    if (!solution.constraints) return refuse("constraints is not set.");
    const FlagRows& rows = *solution.constraints;
    if (rows.size() == 0 || rows[0].size() == 0) return std::nullopt;

    std::vector<CountSum> violations(rows[0].size());
    for (std::size_t sample = 0; sample < std::min(solution.counts.size(), rows.size()); ++sample) {
        const auto words = rows[sample].words;
        for (std::size_t word = 0; word < words.size(); ++word) {
            for (std::uint64_t violated = ~words[word]; violated != 0; violated &= violated - 1) {
                const std::size_t constraint = word * flags_per_word + std::countr_zero(violated);
                if (constraint < violations.size()) violations[constraint] += solution.counts[sample];
            }
        }
    }
    return std::max_element(violations.rbegin(), violations.rend()).base() - violations.begin() - 1;
}

}  // namespace velmora

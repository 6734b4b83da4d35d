#include "core/solution/print/sample_order.hpp"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <ranges>

#include "utils/total_order.hpp"

namespace velmora {
namespace {

/// In every field, less is better.
struct Rank {
    int feasibility;
    std::int64_t obj_value;
    std::int64_t raw_energy;
    bool lacks_count;
    std::uint64_t rarity;
    std::size_t sample;

    auto operator<=>(const Rank&) const = default;
};

std::int64_t value_rank(std::optional<double> value, Sense sense) {
    if (!value || std::isnan(*value)) return std::numeric_limits<std::int64_t>::max();
    if (*value == 0) return 0;  // Of either sign.
    return total_order_key(sense == Sense::Min ? *value : -*value);
}

Rank rank_of(const Solution& solution, std::size_t sample) {
    const auto feasible = entry_of(solution.feasible, sample);
    const auto count = solution.counts.get(sample);
    return {.feasibility = feasible ? int{!*feasible} : 2,
            .obj_value = value_rank(entry_of(solution.obj_values, sample), solution.sense),
            .raw_energy = value_rank(entry_of(solution.raw_energies, sample), solution.sense),
            .lacks_count = !count,
            .rarity = ~count.value_or(0),
            .sample = sample};
}

}  // namespace

std::vector<std::size_t> print_sample_order(const Solution& solution, std::size_t limit) {
    const auto ranks = std::views::iota(std::size_t{0}, solution.n_samples) |
                       std::views::transform([&](std::size_t sample) { return rank_of(solution, sample); });
    std::vector<Rank> best(std::min<std::size_t>(limit, solution.n_samples));
    std::ranges::partial_sort_copy(ranks, best);
    std::vector<std::size_t> order(best.size());
    std::ranges::transform(best, order.begin(), &Rank::sample);
    return order;
}

}  // namespace velmora

#include "core/solution/filter.hpp"

#include <algorithm>
#include <span>

namespace velmora {
namespace {

/// The indices of the samples to keep, ascending.
using Kept = std::span<const std::size_t>;

/// Those that a list of this length has an entry for.
Kept below(Kept kept, std::size_t length) { return {kept.begin(), std::ranges::lower_bound(kept, length)}; }

template <class List>
std::vector<typename List::value_type> select(const List& list, Kept kept) {
    kept = below(kept, list.size());
    std::vector<typename List::value_type> selected(kept.size());
    std::transform(kept.begin(), kept.end(), selected.begin(),
                   [&](std::size_t sample) { return list[sample]; });
    return selected;
}

template <class T>
void narrow(std::optional<SharedList<T>>& list, Kept kept) {
    if (list) list = select(list->items(), kept);
}

void narrow(std::optional<FlagRows>& rows, Kept kept) {
    if (!rows) return;
    FlagRows selected;
    for (const std::size_t sample : below(kept, rows->size())) selected.push_row((*rows)[sample]);
    rows = std::move(selected);
}

/// Compares as ordinary floats, so a NaN neither takes the lead nor loses it.
std::optional<std::uint64_t> first_best_sample(const Solution& solution) {
    if (!solution.feasible || !solution.obj_values) return std::nullopt;
    const auto& feasible = solution.feasible->items();
    const auto& values = solution.obj_values->items();
    const double sign = solution.sense == Sense::Max ? -1.0 : 1.0;
    std::optional<std::uint64_t> best;
    for (std::size_t sample = 0; sample < std::min(feasible.size(), values.size()); ++sample) {
        if (feasible[sample] && (!best || sign * values[sample] < sign * values[*best])) best = sample;
    }
    return best;
}

}  // namespace

std::expected<Solution, ComputationErr> solution_filter_by_mask(const Solution& solution,
                                                                const std::vector<bool>& keep) {
    if (keep.size() != solution.n_samples) {
        return std::unexpected(ComputationErr{
            "Filter sample should only be called internally and provide mask with correct len"});
    }
    std::vector<std::size_t> kept;
    for (std::size_t sample = 0; sample < keep.size(); ++sample) {
        if (keep[sample]) kept.push_back(sample);
    }

    Solution filtered = solution;
    for (SampleCol& column : filtered.samples.edit()) {
        column = column.visit([&](auto values) { return SampleCol(column.varid(), select(values, kept)); });
    }
    filtered.counts = select(solution.counts.items(), kept);
    narrow(filtered.raw_energies, kept);
    narrow(filtered.obj_values, kept);
    narrow(filtered.constraints, kept);
    narrow(filtered.variable_bounds, kept);
    narrow(filtered.feasible, kept);
    filtered.n_samples = filtered.counts.size();
    filtered.best_sample_idx = first_best_sample(filtered);
    return filtered;
}

std::expected<Solution, ComputationErr> solution_filter_feasible(const Solution& solution) {
    if (!solution.feasible) {
        return std::unexpected(ComputationErr{"no feasible information on solution, evalaute first."});
    }
    return solution_filter_by_mask(solution, solution.feasible->items());
}

}  // namespace velmora

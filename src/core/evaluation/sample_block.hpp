#pragma once

#include <limits>
#include <memory>
#include <span>

#include "core/constraints/constraint.hpp"
#include "core/evaluation/lanes.hpp"
#include "core/evaluation/variable_map.hpp"
#include "core/solution/sample.hpp"

namespace velmora {

/// Up to `width` neighbouring samples as floats, laid out by variable so that a term reads whole vectors.
/// Only variables that were loaded may be read.
template <std::size_t width>
class SampleBlock {
  public:
    explicit SampleBlock(const VariableMap& map)
        : map_(map), values_(std::make_unique_for_overwrite<Lanes<width>[]>(map.slot_count())) {}

    /// The index of the sample in lane 0, and the number of lanes that hold one.
    std::size_t first() const { return first_; }
    std::size_t size() const { return size_; }

    /// Reads those of `variables` that have a value, from sample `first` on.
    void load(const Solution& solution, std::size_t first, std::span<const VarId> variables) {
        first_ = first;
        size_ = std::min<std::size_t>(width, solution.n_samples - first);
        for (const VarId variable : variables) {
            if (!map_.has_value(variable)) continue;
            Lanes<width>& lanes = values_[variable];
            if (size_ < width) lanes.fill(0.0);
            solution.samples[map_[variable]].visit([&](auto cells) {
                std::ranges::transform(cells.subspan(first, size_), lanes.begin(),
                                       [](auto cell) { return static_cast<double>(cell); });
            });
        }
    }

    void load(const SampleOwned& sample) {
        size_ = 1;
        for (const VarId variable : map_.live_variables()) {
            if (map_.has_value(variable)) values_[variable].fill(to_double(sample.actual[map_[variable]]));
        }
    }

    Lanes<width> value_of(const Expression& expression) const {
        return Arithmetic::polynomial(expression.offset, *expression.terms, values_.get());
    }

    /// Sets `flag` in the word of each sample that satisfies the constraint, with no tolerance.
    void flag_satisfied(const Constraint& constraint, std::uint64_t flag, FlagLanes<width>& words) const {
        const Interval allowed{constraint.comparator == Comparator::Le ? -infinity : constraint.rhs,
                               constraint.comparator == Comparator::Ge ? infinity : constraint.rhs};
        Arithmetic::flag_within(value_of(constraint.lhs), allowed, flag, words);
    }

    /// The same for the samples that keep the variable within `bounds`. Without limits even NaN does.
    void flag_within(VarId variable, const Bounds& bounds, std::uint64_t flag,
                     FlagLanes<width>& words) const {
        if (bounds.lower || bounds.upper) {
            const Interval allowed{bounds.lower.value_or(-infinity), bounds.upper.value_or(infinity)};
            Arithmetic::flag_within(values_[variable], allowed, flag, words);
        } else {
            for (std::uint64_t& word : words) word |= flag;
        }
    }

  private:
    using Arithmetic = LaneArithmetic<width>;
    static constexpr double infinity = std::numeric_limits<double>::infinity();

    const VariableMap& map_;
    std::unique_ptr<Lanes<width>[]> values_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

/// Calls `visit` with each block of the solution in turn, as wide as the number of samples makes worthwhile.
template <class Visit>
void for_each_block(const Solution& solution, const VariableMap& map, std::span<const VarId> variables,
                    Visit visit) {
    const auto walk = [&]<std::size_t width>(SampleBlock<width> block) {
        for (std::size_t first = 0; first < solution.n_samples; first += width) {
            block.load(solution, first, variables);
            visit(block);
        }
    };
    if (solution.n_samples <= 2) return walk(SampleBlock<1>(map));
    if (solution.n_samples <= 2 * narrow_block) return walk(SampleBlock<narrow_block>(map));
    return walk(SampleBlock<wide_block>(map));
}

}  // namespace velmora

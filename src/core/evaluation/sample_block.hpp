#pragma once

#include <limits>
#include <memory>
#include <span>

#include "core/constraints/constraint.hpp"
#include "core/evaluation/lanes.hpp"
#include "core/evaluation/variable_map.hpp"
#include "core/solution/sample.hpp"

namespace velmora {

/// How a block keeps the values of one variable: as floats, which suits every column.
template <std::size_t lanes>
struct AsFloats {
    static constexpr std::size_t width = lanes;
    using Values = Lanes<width>;

    static void store(Values& values, const SampleCol& column, std::size_t first, std::size_t count) {
        if (count < width) values.fill(0.0);
        column.visit([&](auto cells) {
            std::ranges::transform(cells.subspan(first, count), values.begin(),
                                   [](auto cell) { return static_cast<double>(cell); });
        });
    }
    static const Lanes<width>& lanes_of(const Values& values) { return values; }
    static constexpr auto polynomial = LaneArithmetic<width>::polynomial;
};

/// Or as bits, when every column holds nothing else.
struct AsBits {
    static constexpr std::size_t width = wide_block;
    using Values = BitLanes;

    static bool suits(const SampleCol& column) {
        if (column.vtype() != Vtype::Binary) return false;
        // Without an early exit the loop is vectorised.
        std::uint8_t seen = 0;
        for (const std::uint8_t cell : column.cells<std::uint8_t>()) seen |= cell;
        return seen <= 1;
    }
    static void store(Values& values, const SampleCol& column, std::size_t first, std::size_t count) {
        values = pack_bits(column.cells<std::uint8_t>().subspan(first, count));
    }
    static constexpr auto lanes_of = lanes_of_bits;
    static constexpr auto polynomial = polynomial_of_bits;
};

/// Up to `width` neighbouring samples, laid out by variable so that a term reads whole vectors. Only
/// variables that were loaded may be read.
template <class Storage>
class SampleBlock {
  public:
    static constexpr std::size_t width = Storage::width;

    explicit SampleBlock(const VariableMap& map)
        : map_(map), values_(std::make_unique_for_overwrite<Values[]>(map.slot_count())) {}

    /// The index of the sample in lane 0, and the number of lanes that hold one.
    std::size_t first() const { return first_; }
    std::size_t size() const { return size_; }

    /// Reads those of `variables` that have a value, from sample `first` on.
    void load(const Solution& solution, std::size_t first, std::span<const VarId> variables) {
        first_ = first;
        size_ = std::min<std::size_t>(width, solution.n_samples - first);
        for (const VarId variable : variables) {
            if (!map_.has_value(variable)) continue;
            Storage::store(values_[variable], solution.samples[map_[variable]], first, size_);
        }
    }

    void load(const SampleOwned& sample) {
        size_ = 1;
        for (const VarId variable : map_.live_variables()) {
            if (map_.has_value(variable)) values_[variable].fill(to_double(sample.actual[map_[variable]]));
        }
    }

    Lanes<width> value_of(const Expression& expression) const {
        return Storage::polynomial(expression.offset, *expression.terms, values_.get());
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
            Arithmetic::flag_within(Storage::lanes_of(values_[variable]), allowed, flag, words);
        } else {
            for (std::uint64_t& word : words) word |= flag;
        }
    }

  private:
    using Values = typename Storage::Values;
    using Arithmetic = LaneArithmetic<width>;
    static constexpr double infinity = std::numeric_limits<double>::infinity();

    const VariableMap& map_;
    std::unique_ptr<Values[]> values_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

/// Calls `visit` with each block of the solution in turn, as wide as the number of samples makes worthwhile.
template <class Visit>
void for_each_block(const Solution& solution, const VariableMap& map, std::span<const VarId> variables,
                    Visit visit) {
    const auto walk = [&](auto block) {
        for (std::size_t first = 0; first < solution.n_samples; first += block.width) {
            block.load(solution, first, variables);
            visit(block);
        }
    };
    if (solution.n_samples <= 2) return walk(SampleBlock<AsFloats<1>>(map));
    if (solution.n_samples <= 2 * narrow_block) return walk(SampleBlock<AsFloats<narrow_block>>(map));
    const auto holds_bits = [&](VarId variable) {
        return !map.has_value(variable) || AsBits::suits(solution.samples[map[variable]]);
    };
    if (std::ranges::all_of(variables, holds_bits)) return walk(SampleBlock<AsBits>(map));
    return walk(SampleBlock<AsFloats<wide_block>>(map));
}

}  // namespace velmora

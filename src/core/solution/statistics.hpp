// Summaries of a solution. Where the lists that one reads differ in length, it goes as far as all of them do;
// over no samples every mean is NaN.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "core/solution/solution.hpp"

namespace velmora {

/// Whether a statistic reads the raw energies or the objective values.
enum class ValueSource : std::uint8_t { Raw, Obj };

inline constexpr std::array<std::string_view, 2> value_source_names{"Raw", "Obj"};

/// The mean weighted by the counts.
std::expected<double, ComputationErr> solution_expectation_value(const Solution& solution,
                                                                 ValueSource source);

/// The mean weighted by count * exp(-beta * value).
std::expected<double, ComputationErr> solution_temperature_weighted(const Solution& solution,
                                                                    ValueSource source, double beta);

/// The mean of the smallest `alpha` of the values, whatever their counts and the sense.
std::expected<double, ComputationErr> solution_cvar(const Solution& solution, ValueSource source,
                                                    double alpha);

/// The share of the counts that belongs to feasible samples.
std::expected<double, ComputationErr> solution_feasibility_ratio(const Solution& solution);

/// The constraint whose violations have the largest count, the last of several; nothing without constraints.
std::expected<std::optional<std::size_t>, ComputationErr> solution_highest_constraint_violations(
    const Solution& solution);

}  // namespace velmora

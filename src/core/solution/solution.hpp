// The outcome of one solver run on one model.
//
//   Solution        samples stored column by column, and what is known about each sample. Every large field
//                   is shared and copied on write, so copying a solution takes constant time
//   SharedSolution  the handle that a Python solution and its views share
//   SampleCol       one typed column; `visit` hands its values out as a span (sample_col.hpp)
//   FlagRows        packed constraint or bound flags, one row for each sample (flag_rows.hpp)
//   NameList        the column names, with `first_position` and `last_position` (utils/name_list.hpp)
//
// To build one, start from `solution_for_environment` and push samples, or assign whole vectors to the
// fields. The builders give every column and every list `n_samples` entries and every column a name, but
// setters and stored solutions need not: read with `get`, `entry_of` and `sample_cell`, or check lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/environment/environment.hpp"
#include "core/errors.hpp"
#include "core/model/sense.hpp"
#include "core/solution/flag_rows.hpp"
#include "core/solution/sample_col.hpp"
#include "core/solution/timing.hpp"
#include "utils/name_list.hpp"
#include "utils/shared.hpp"
#include "utils/shared_list.hpp"

namespace velmora {

struct Solution {
    SharedList<SampleCol> samples;     ///< One column for each variable.
    SharedList<std::uint64_t> counts;  ///< How often each sample occurred.
    std::optional<SharedList<double>> raw_energies;
    std::optional<SharedList<double>> obj_values;
    std::optional<FlagRows> constraints;      ///< True where a sample satisfies a constraint.
    std::optional<FlagRows> variable_bounds;  ///< True where a sample keeps a variable within its bounds.
    std::optional<SharedList<bool>> feasible;
    std::optional<std::uint64_t> best_sample_idx;
    std::optional<Timing> timing;
    std::uint64_t n_samples = 0;
    NameList variable_names;
    Sense sense = Sense::Min;
};

using SharedSolution = Shared<Solution>;

/// What an optional per-sample list holds for `sample`: nothing when the list is absent or too short.
template <class List>
auto entry_of(const std::optional<List>& list, std::size_t sample) -> decltype(list->get(sample)) {
    return list ? list->get(sample) : std::nullopt;
}

inline std::optional<SampleValue> sample_cell(const Solution& solution, std::size_t sample,
                                              std::size_t column) {
    return column < solution.samples.size() ? solution.samples[column].get(sample) : std::nullopt;
}

/// No samples yet: a named, empty column with room for `capacity` values for every live variable.
Solution solution_for_environment(const Environment& environment, std::size_t capacity);

/// Appends one `double` or `std::int64_t` to each column. After an error the solution must be abandoned.
template <class Number>
std::expected<void, SampleTranslationErr> solution_push_sample(Solution& solution,
                                                               std::span<const Number> values,
                                                               std::uint64_t count,
                                                               std::optional<double> energy = std::nullopt);

/// Stores the three lists and derives `feasible` and `best_sample_idx` from them. Of equally good samples
/// the first is the best under `Min` and the last under `Max`.
void set_evaluation_results(Solution& solution, std::vector<double> obj_values, FlagRows constraints,
                            FlagRows variable_bounds);

/// Compares every field but the sense.
bool solution_eq(const Solution& a, const Solution& b);

}  // namespace velmora

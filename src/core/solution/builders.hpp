// The three ways to make a solution from a caller's data: typed columns, sample dictionaries and a histogram
// of bitstrings. None of them evaluates; the caller sets the timing and the sense.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/solution/solution.hpp"
#include "core/solution/variable_key.hpp"

namespace velmora {

using SolutionBuildErr = std::variant<SolutionInputErr, SampleTranslationErr, VariableNotExistingErr>;

/// The n-th entry of a type in `component_types` takes the n-th column of that type's list.
struct ColumnLayout {
    std::vector<Vtype> component_types;
    std::optional<std::vector<std::string>> variable_names;  ///< Else "b0", "s0", "b1", ...
    std::vector<std::vector<std::uint8_t>> binary_cols;
    std::vector<std::vector<std::int8_t>> spin_cols;
    std::vector<std::vector<std::int64_t>> int_cols;
    std::vector<std::vector<double>> real_cols;
    std::optional<std::vector<std::uint64_t>> counts;  ///< Else 1 for every sample.
};

std::expected<Solution, SolutionInputErr> solution_from_columns(ColumnLayout layout);

/// Sample dictionaries laid end to end. They share their keys, so that each is looked up only once.
struct SampleMaps {
    struct Entry {
        std::size_t key;  ///< A position in `keys`.
        double value;
    };

    std::vector<VariableKey> keys;
    std::vector<Entry> entries;
    std::vector<std::size_t> ends;  ///< Where each dictionary's entries end.

    std::size_t size() const { return ends.size(); }
};

std::expected<void, SolutionInputErr> check_counts_len(
    const std::optional<std::vector<std::uint64_t>>& counts, std::size_t n_samples);

/// Each dictionary assigns every live variable and nothing else. Equal dictionaries become one sample with
/// the sum of their counts and the energy of the first. `counts` has passed `check_counts_len`.
std::expected<Solution, SolutionBuildErr> solution_from_dicts(
    const SampleMaps& data, const Environment& environment,
    const std::optional<std::vector<std::uint64_t>>& counts,
    const std::optional<std::vector<double>>& energies);

/// Bitstrings and how often each was measured.
using Histogram = std::vector<std::pair<std::string, std::uint64_t>>;

/// '0' is Binary 0 and Spin +1, '1' is Binary 1 and Spin -1. With the bit order "RTL" the last character
/// belongs to the first variable of `var_order`, or of the environment; with "LTR" the first does.
std::expected<Solution, SolutionBuildErr> solution_from_counts(
    const Histogram& data, const Environment& environment, std::string_view bit_order,
    std::optional<std::vector<std::string>> var_order);

}  // namespace velmora

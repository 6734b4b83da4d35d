// Solutions from the results of solvers. Each has one column for every live variable of the environment, in
// the environment's order. None is evaluated; the caller sets the timing and the sense.
#pragma once

#include "core/solution/builders.hpp"
#include "translator/errors.hpp"
#include "translator/matrix_view.hpp"

namespace velmora {

using ResultTranslationError =
    std::variant<SolutionTranslationErr, SampleTranslationErr, VariableNotExistingErr>;
using TranslatedSolution = std::expected<Solution, ResultTranslationError>;

/// Row i has the environment's order, the count `counts[i]` and the energy `energies[indices[i]]`.
TranslatedSolution solution_from_numpy_arrays(MatrixView<double> samples,
                                              std::span<const std::uint64_t> indices,
                                              std::span<const std::uint64_t> counts,
                                              std::span<const double> energies,
                                              const Environment& environment);

/// Value j of a row belongs to the variable named `variables_order[j]`; a variable that is not named gets 0.
/// `Number` is `std::int64_t` or `double`.
template <class Number>
TranslatedSolution solution_from_dwave_arrays(MatrixView<Number> samples,
                                              std::span<const std::string> variables_order,
                                              std::span<const std::uint64_t> counts,
                                              std::span<const double> energies,
                                              const Environment& environment);

/// Value i of a sample belongs to the variable of `environment` with the index of `orderings[i]`. Samples,
/// energies and counts are read as far as the shortest of the three goes.
TranslatedSolution solution_from_ibm_samples(std::span<const std::vector<std::int64_t>> samples,
                                             std::span<const VarRef> orderings,
                                             std::span<const double> energies,
                                             std::span<const std::uint64_t> counts,
                                             const Environment& environment);

/// Names such as "x[3]", each with the position in the bitstrings of the column that its number means.
using BitPositions = std::vector<std::pair<std::string, std::uint64_t>>;

TranslatedSolution solution_from_qctrl_result(const Histogram& distribution, const BitPositions& index_map,
                                              const Environment& environment);

/// `sample` is one dictionary.
std::expected<Solution, SolutionBuildErr> solution_from_scip_sample(const SampleMaps& sample,
                                                                    const Environment& environment);

}  // namespace velmora

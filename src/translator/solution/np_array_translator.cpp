#include "translator/solution/sample_rows.hpp"
#include "utils/expected.hpp"

namespace velmora {

TranslatedSolution solution_from_numpy_arrays(MatrixView<double> samples,
                                              std::span<const std::uint64_t> indices,
                                              std::span<const std::uint64_t> counts,
                                              std::span<const double> energies,
                                              const Environment& environment) {
    TRY(check_covers_samples("counts", counts.size(), samples.rows));
    TRY(check_covers_samples("indices", indices.size(), samples.rows));
    Solution solution = solution_for_samples(environment, samples.rows, samples.columns);
    if (samples.rows == 0) return solution;

    std::vector<double> values(samples.columns);
    for (std::size_t row = 0; row < samples.rows; ++row) {
        if (indices[row] >= energies.size()) {
            return std::unexpected(SolutionTranslationErr{
                concat("too few energies: ", energies.size(), " for a sample at index ", indices[row])});
        }
        for (std::size_t column = 0; column < values.size(); ++column) values[column] = samples(row, column);
        TRY(solution_push_sample<double>(solution, values, counts[row], energies[indices[row]]));
    }
    return solution;
}

}  // namespace velmora

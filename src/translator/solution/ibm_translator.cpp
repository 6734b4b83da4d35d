#include <algorithm>

#include "translator/solution/sample_rows.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

/// Removed variables have no column, so an index is not yet a position.
std::expected<std::vector<std::size_t>, ResultTranslationError> columns_of_variables(
    std::span<const SampleCol> columns, std::span<const VarRef> variables) {
    std::vector<std::size_t> positions;
    positions.reserve(variables.size());
    for (const VarRef& variable : variables) {
        if (variable_is_replaced(variable)) return std::unexpected(VariableNotExistingErr{});
        const auto column = std::ranges::lower_bound(columns, variable.id, {}, &SampleCol::varid);
        if (column == columns.end() || column->varid() != variable.id) {
            return unexpected_variable(std::string(TRY(try_variable(variable)).name));
        }
        positions.push_back(column - columns.begin());
    }
    return positions;
}

}  // namespace

TranslatedSolution solution_from_ibm_samples(std::span<const std::vector<std::int64_t>> samples,
                                             std::span<const VarRef> orderings,
                                             std::span<const double> energies,
                                             std::span<const std::uint64_t> counts,
                                             const Environment& environment) {
    const std::size_t rows = std::min({samples.size(), energies.size(), counts.size()});
    if (rows == 0) return solution_for_environment(environment, 0);
    Solution solution = solution_for_samples(environment, rows, samples.front().size());
    const std::size_t width = solution.samples.size();
    if (samples.front().size() != width) return incorrect_length();
    const auto columns = TRY(
        columns_of_variables(solution.samples.items(), orderings.first(std::min(orderings.size(), width))));

    std::vector<std::int64_t> values(width);
    for (std::size_t row = 0; row < rows; ++row) {
        if (samples[row].size() != width) return incorrect_length();
        for (std::size_t i = 0; i < columns.size(); ++i) values[columns[i]] = samples[row][i];
        TRY(solution_push_sample<std::int64_t>(solution, values, counts[row], energies[row]));
    }
    return solution;
}

}  // namespace velmora

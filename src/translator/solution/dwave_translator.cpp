#include <algorithm>

#include "translator/solution/sample_rows.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

std::expected<std::vector<std::uint32_t>, SampleTranslationErr> columns_of_names(
    const NameList& column_names, std::span<const std::string> names) {
    std::vector<std::uint32_t> columns;
    columns.reserve(names.size());
    for (const std::string& name : names) {
        const auto column = column_names.first_position(name);
        if (!column) return unexpected_variable(name);
        columns.push_back(*column);
    }
    return columns;
}

}  // namespace

template <class Number>
TranslatedSolution solution_from_dwave_arrays(MatrixView<Number> samples,
                                              std::span<const std::string> variables_order,
                                              std::span<const std::uint64_t> counts,
                                              std::span<const double> energies,
                                              const Environment& environment) {
    Solution solution = solution_for_samples(environment, samples.rows, samples.columns);
    if (samples.rows == 0) return solution;

    const auto names = variables_order.first(std::min(variables_order.size(), samples.columns));
    const auto columns = TRY(columns_of_names(solution.variable_names, names));
    TRY(check_covers_samples("counts", counts.size(), samples.rows));
    TRY(check_covers_samples("energies", energies.size(), samples.rows));
    if (samples.columns != solution.samples.size()) return incorrect_length();

    std::vector<Number> values(samples.columns);
    for (std::size_t row = 0; row < samples.rows; ++row) {
        for (std::size_t j = 0; j < columns.size(); ++j) values[columns[j]] = samples(row, j);
        TRY(solution_push_sample<Number>(solution, values, counts[row], energies[row]));
    }
    return solution;
}

template TranslatedSolution solution_from_dwave_arrays(MatrixView<std::int64_t>, std::span<const std::string>,
                                                       std::span<const std::uint64_t>,
                                                       std::span<const double>, const Environment&);
template TranslatedSolution solution_from_dwave_arrays(MatrixView<double>, std::span<const std::string>,
                                                       std::span<const std::uint64_t>,
                                                       std::span<const double>, const Environment&);

}  // namespace velmora

#include "core/solution/modification.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {

std::expected<NamedColumn, SampleColCreationErr> new_solution_column(const Solution& solution,
                                                                     const VariableKey& key,
                                                                     std::span<const double> values,
                                                                     std::optional<Vtype> vtype,
                                                                     std::size_t position) {
    auto name = variable_key_name(key);
    if (!name) return std::unexpected(SampleColCreationErr{VariableNotExistingErr::message()});

    VarId varid = varid_from_index(position);
    if (const auto* variable = std::get_if<VarRef>(&key)) {
        varid = variable->id;
        vtype = vtype_of_index(variable->environment, varid);
    }
    SampleCol column = TRY(sample_col_from_py(values, varid, vtype.value_or(Vtype::Binary)));
    if (values.size() != solution.n_samples) {
        return std::unexpected(SampleColCreationErr{concat(
            "expected one value for each of the ", solution.n_samples, " samples, got ", values.size())});
    }
    return NamedColumn{*std::move(name), std::move(column)};
}

void append_solution_column(Solution& solution, NamedColumn column) {
    solution.samples.edit().push_back(std::move(column.column));
    solution.variable_names.push_back(std::move(column.name));
}

std::expected<void, SampleColCreationErr> solution_add_variable(Solution& solution, const VariableKey& key,
                                                                std::span<const double> values,
                                                                std::optional<Vtype> vtype) {
    append_solution_column(
        solution, TRY(new_solution_column(solution, key, values, vtype, solution.variable_names.size())));
    return {};
}

void solution_remove_variables(Solution& solution, std::span<const VariableKey> keys) {
    boost::unordered_flat_map<std::string, std::size_t> removals;
    for (const VariableKey& key : keys) {
        if (auto name = variable_key_name(key)) ++removals[*std::move(name)];
    }

    std::vector<std::string> names;
    std::vector<bool> is_removed;
    for (const std::string& name : solution.variable_names) {
        const auto removal = removals.find(name);
        is_removed.push_back(removal != removals.end() && removal->second != 0);
        if (is_removed.back()) {
            --removal->second;
        } else {
            names.push_back(name);
        }
    }

    std::vector<SampleCol> columns;
    for (std::size_t column = 0; column < solution.samples.size(); ++column) {
        if (column >= is_removed.size() || !is_removed[column]) columns.push_back(solution.samples[column]);
    }
    solution.samples = std::move(columns);
    solution.variable_names = std::move(names);
}

}  // namespace velmora

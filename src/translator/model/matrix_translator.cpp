#include "translator/model/matrix_translator.hpp"

#include <algorithm>
#include <numeric>

#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

using Kind = UnsuitableModelErr::Kind;

std::unexpected<UnsuitableModelErr> unsuitable(Kind kind, std::string reason) {
    return std::unexpected(UnsuitableModelErr{kind, std::move(reason)});
}

std::expected<void, UnsuitableModelErr> check_form(const Model& model) {
    if (model.objective.has_higher_order()) {
        return unsuitable(Kind::NotQuadratic, "the model is not linear or quadratic");
    }
    if (model.constraints.size() != 0) {
        return unsuitable(Kind::NotUnconstrained, "the model is not unconstrained");
    }
    if (model.sense == Sense::Max) {
        return unsuitable(Kind::SenseNotMinimize, "the model does not have the sense 'minimize'");
    }
    return {};
}

/// For each slot of an environment, the position of its variable among the live ones.
using Positions = std::vector<std::optional<VarId>>;

/// Enters the names and the common type of the live variables.
std::expected<Positions, UnsuitableModelErr> list_variables(const Environment& environment,
                                                            BqmArrays& arrays) {
    const auto record = lock_or_panic(environment);
    Positions positions(record->variables.size());
    arrays.variable_names.reserve(record->varcount());
    for (const VarId id : record->live_ids()) {
        const Variable& variable = record->at(id);
        if (arrays.variable_names.empty()) {
            if (takes_bounds(variable.vtype)) return unsuitable(Kind::Vtype, "vtype is not binary or spin");
            arrays.vtype = variable.vtype;
        } else if (variable.vtype != arrays.vtype) {
            return unsuitable(Kind::Vtype, "variables have different vtypes");
        }
        positions[id] = arrays.variable_names.size();
        arrays.variable_names.emplace_back(variable.name);
    }
    return positions;
}

/// A substitution in another model of the environment can remove a variable that this one still uses.
std::unexpected<TranslationErr> removed_variable(VarId id) {
    return std::unexpected(TranslationErr{concat("a term holds the removed variable at index ", id)});
}

/// A slot that another variable has taken since the expression's era holds the removed variable for it.
void forget_replaced_marks(const Expression& expression, Positions& positions) {
    const auto record = lock_or_panic(expression.environment);
    if (expression.era == record->era) return;
    for (const VarId id : expression.terms->active) {
        if (record->is_replaced(id, expression.era)) positions.at(id).reset();
    }
}

/// Whether each slot of the environment holds a live variable that the objective means, so that its position
/// is its index.
bool positions_are_indices(const Positions& positions) {
    for (std::size_t id = 0; id < positions.size(); ++id) {
        if (positions[id] != id) return false;
    }
    return true;
}

bool has_square(const Terms& terms) {
    return std::ranges::any_of(terms.quadratic, [](const QuadraticTerm& term) { return term.u == term.v; });
}

std::expected<void, TranslationErr> place_terms(const TermStore& store, const Positions& positions,
                                                BqmArrays& arrays) {
    const Terms& terms = *store;
    arrays.linear.resize(arrays.variable_names.size());
    for (const auto& [variable, coefficient] : terms.linear) {
        if (const auto position = positions.at(variable)) {
            arrays.linear[*position] = coefficient;
        } else if (coefficient != 0.0) {
            return removed_variable(variable);
        }
    }
    if (positions_are_indices(positions) && !has_square(terms)) {
        arrays.viewed_terms = store;
        arrays.quadratic = arrays.viewed_terms->quadratic;
        return {};
    }
    std::vector<QuadraticTerm>& placed = arrays.placed_pairs;
    placed.reserve(terms.quadratic.size());
    for (const auto& [u, v, coefficient] : terms.quadratic) {
        const auto row = positions.at(u);
        const auto column = positions.at(v);
        if (!row || !column) {
            if (coefficient != 0.0) return removed_variable(row ? v : u);
        } else if (u != v) {
            placed.push_back({*row, *column, coefficient});
        } else {
            // The square was made when the slot held a variable of another type.
            (arrays.vtype == Vtype::Spin ? arrays.offset : arrays.linear[*row]) += coefficient;
        }
    }
    arrays.quadratic = placed;
    return {};
}

/// Variable i of the new environment has the i-th name.
std::expected<Model, VariableCreationErr> model_with_variables(std::optional<std::string_view> name,
                                                               Vtype vtype,
                                                               std::span<const std::string> variable_names) {
    Model model = new_model(name, Sense::Min);
    for (const std::string& variable : variable_names)
        TRY(create_variable(model.environment, variable, vtype));
    return model;
}

/// What adding the entries one by one makes of an objective without terms, and its variables all of `vtype`:
/// for each i the square on the diagonal, then each pair (i, j), j > i, whose sum is not 0. These terms come
/// in ascending order and each once, so they are laid out at once as reading the additions would sort them,
/// each coefficient added to 0.0.
template <class Number>
void add_quadratic_matrix(Expression& expression, Vtype vtype, MatrixView<Number> matrix) {
    const std::size_t n = matrix.rows;
    const Number* values = matrix.values.data();
    const std::size_t row_step = matrix.is_row_major ? n : 1;
    const std::size_t column_step = matrix.is_row_major ? 1 : n;
    const auto entry = [&](std::size_t i, std::size_t j) {
        return static_cast<double>(values[i * row_step + j * column_step]);
    };
    Terms terms;
    // Room for a full matrix costs no more memory than the matrix, and what it leaves unused is given back.
    terms.quadratic.reserve(n * (n + 1) / 2);
    terms.active.resize(n);
    std::iota(terms.active.begin(), terms.active.end(), VarId{0});
    for (VarId i = 0; i < n; ++i) {
        const double square = entry(i, i);
        if (vtype == Vtype::Spin) {
            expression.offset += square;
        } else if (square != 0.0 && vtype == Vtype::Binary) {
            terms.linear.push_back({i, 0.0 + square});
        } else if (square != 0.0) {
            terms.quadratic.push_back({i, i, 0.0 + square});
        }
        for (VarId j = i + 1; j < n; ++j) {
            const double sum = entry(i, j) + entry(j, i);
            if (sum != 0.0) terms.quadratic.push_back({i, j, 0.0 + sum});
        }
    }
    if (terms.quadratic.size() < terms.quadratic.capacity() / 2) terms.quadratic.shrink_to_fit();
    expression.terms = TermStore(std::move(terms), true, n);
}

std::vector<std::string> numbered_names(std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) names.push_back(concat("x_", i));
    return names;
}

}  // namespace

void Qubo::write_matrix(std::span<double> entries) const {
    const std::size_t n = order();
    std::ranges::fill(entries, 0.0);
    for (std::size_t i = 0; i < n; ++i) entries[i * n + i] = linear[i];
    for (const auto& [u, v, coefficient] : quadratic)
        entries[u * n + v] = entries[v * n + u] = coefficient / 2;
}

std::expected<BqmArrays, MatrixTranslationError> bqm_arrays_from_model(const Model& model) {
    TRY(check_form(model));
    BqmArrays arrays;
    arrays.offset = model.objective.offset;
    Positions positions = TRY(list_variables(model.environment, arrays));
    forget_replaced_marks(model.objective, positions);
    TRY(place_terms(model.objective.terms, positions, arrays));
    return arrays;
}

std::expected<Qubo, MatrixTranslationError> qubo_from_model(const Model& model) {
    BqmArrays arrays = TRY(bqm_arrays_from_model(model));
    return Qubo{std::move(arrays), model.name};
}

template <class Number>
std::expected<Model, MatrixTranslationError> model_from_qubo(
    std::optional<std::string_view> name, Vtype vtype, MatrixView<Number> matrix, double offset,
    std::optional<std::vector<std::string>> variable_names) {
    if (matrix.rows != matrix.columns) {
        return std::unexpected(TranslationErr{
            concat("the matrix must be square, but its shape is (", matrix.rows, ", ", matrix.columns, ')')});
    }
    if (!variable_names) variable_names = numbered_names(matrix.rows);
    if (variable_names->size() != matrix.rows) {
        return std::unexpected(
            VariableCreationErr{VariableCreationErr::Kind::InvalidName,
                                "Number of variable names must match the number of variables"});
    }
    Model model = TRY(model_with_variables(name, vtype, *variable_names));
    add_quadratic_matrix(model.objective, vtype, matrix);
    model.objective.offset += offset;
    return model;
}

template std::expected<Model, MatrixTranslationError> model_from_qubo(
    std::optional<std::string_view>, Vtype, MatrixView<double>, double,
    std::optional<std::vector<std::string>>);
template std::expected<Model, MatrixTranslationError> model_from_qubo(
    std::optional<std::string_view>, Vtype, MatrixView<std::int64_t>, double,
    std::optional<std::vector<std::string>>);

std::expected<Model, MatrixTranslationError> model_from_bqm_arrays(
    std::optional<std::string_view> name, Vtype vtype, std::span<const std::string> variable_names,
    const BqmTerms& terms) {
    const auto variable_at = [&](std::uint64_t index) -> std::expected<VarId, TranslationErr> {
        if (index < variable_names.size()) return static_cast<VarId>(index);
        return std::unexpected(TranslationErr{
            concat("index ", index, " is out of range for ", variable_names.size(), " variables")});
    };
    Model model = TRY(model_with_variables(name, vtype, variable_names));
    model.objective.offset += terms.offset;
    for (std::size_t i = 0; i < std::min(terms.linears.size(), terms.linear_indices.size()); ++i) {
        add_linear_term(model.objective, TRY(variable_at(terms.linear_indices[i])), terms.linears[i]);
    }
    const std::size_t pairs =
        std::min({terms.quads.size(), terms.quads_rows.size(), terms.quads_cols.size()});
    for (std::size_t i = 0; i < pairs; ++i) {
        const VarId row = TRY(variable_at(terms.quads_rows[i]));
        const VarId column = TRY(variable_at(terms.quads_cols[i]));
        add_quadratic_term(model.objective, row, column, terms.quads[i]);
    }
    return model;
}

}  // namespace velmora

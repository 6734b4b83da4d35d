// Unconstrained quadratic models as arrays, in both directions.
//
//   BqmArrays  the coefficients as the flat arrays that dimod takes
//   Qubo       the same as a dense, symmetric matrix
//
// A variable is addressed by its position among the live variables of the environment.
#pragma once

#include <variant>

#include "core/model/model.hpp"
#include "translator/errors.hpp"
#include "translator/matrix_view.hpp"

namespace velmora {

using MatrixTranslationError = std::variant<UnsuitableModelErr, VariableCreationErr, TranslationErr>;

struct BqmArrays {
    std::vector<std::string> variable_names;
    Vtype vtype = Vtype::Binary;
    double offset = 0.0;
    std::vector<double> linear;                ///< One coefficient for each name.
    std::span<const QuadraticTerm> quadratic;  ///< Ascending, and without squares.

    // What `quadratic` views, and which stays where it is when the record moves: the model's own pairs where
    // their indices are their positions, which is the rule, or else the pairs placed anew.
    TermStore viewed_terms;
    std::vector<QuadraticTerm> placed_pairs;

    BqmArrays() = default;
    BqmArrays(BqmArrays&&) = default;
    BqmArrays& operator=(BqmArrays&&) = default;
};

/// Stays sparse until its matrix is asked for.
struct Qubo : BqmArrays {
    std::string name;

    std::size_t order() const { return variable_names.size(); }
    /// Sets all `order() * order()` entries.
    void write_matrix(std::span<double> entries) const;
};

/// The model must be at most quadratic, unconstrained and minimised, and all Binary or all Spin.
std::expected<BqmArrays, MatrixTranslationError> bqm_arrays_from_model(const Model& model);
std::expected<Qubo, MatrixTranslationError> qubo_from_model(const Model& model);

/// A new model that minimises xᵀQx + offset. Without names the variables are x_0, x_1, ...
/// `Number` is `double` or `std::int64_t`.
template <class Number>
std::expected<Model, MatrixTranslationError> model_from_qubo(
    std::optional<std::string_view> name, Vtype vtype, MatrixView<Number> matrix, double offset,
    std::optional<std::vector<std::string>> variable_names);

/// Coefficients with the positions of their variables. Arrays that belong together are read as far as the
/// shortest of them goes.
struct BqmTerms {
    double offset;
    std::span<const double> linears;
    std::span<const std::uint64_t> linear_indices;
    std::span<const double> quads;
    std::span<const std::uint64_t> quads_rows;
    std::span<const std::uint64_t> quads_cols;
};

std::expected<Model, MatrixTranslationError> model_from_bqm_arrays(
    std::optional<std::string_view> name, Vtype vtype, std::span<const std::string> variable_names,
    const BqmTerms& terms);

}  // namespace velmora

#include "py_bindings/binding/members.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_translator/matrix_argument.hpp"
#include "py_bindings/py_translator/translators.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto to_zu = R"(Convert a dense QUBO matrix into a model that minimizes `x @ qubo @ x + offset`.

The matrix need not be symmetric. Its diagonal holds the coefficients of the squares: linear
terms for Binary variables, but for Spin variables, whose square is 1, a part of the offset.

Parameters
----------
qubo : NDArray
    A square, contiguous matrix of float64 or int64.
offset : float, optional
    The constant of the objective.
variable_names : list[str], optional
    One name for each row. Default is x_0, x_1, ...
name : str, optional
    The name of the model.
vtype : Vtype, optional
    The type of all variables. Default is `Vtype.Binary`.

Returns
-------
Model
    A new model with an environment of its own.

Raises
------
TypeError
    If `qubo` is no contiguous matrix of float64 or int64, or another argument has the
    wrong type.
TranslationError
    If the matrix is not square.
VariableNamesError
    If a name is malformed, or there is not one name for each row.
VariableExistsError
    If a name is given twice.)";

constexpr auto from_zu = R"(Convert a model into a dense QUBO matrix.

The matrix is symmetric and has a row for every variable of the model's environment. The
linear coefficients stand on its diagonal, also those of Spin variables.

Parameters
----------
model : Model
    The model to convert.

Returns
-------
Qubo
    The matrix, with the offset, the names and the type of the variables.

Raises
------
ModelNotQuadraticError
    If the objective has a term of a higher degree.
ModelNotUnconstrainedError
    If the model has a constraint.
ModelSenseNotMinimizeError
    If the model is maximized.
ModelVtypeError
    Unless the variables are all Binary or all Spin.
TranslationError
    If a term holds a variable that was removed from the environment.)";

}  // namespace doc

/// Builds the model, and reads the matrix, without running Python code.
std::expected<Model, MatrixTranslationError> to_zu(NumberMatrixAtCall&& qubo, std::optional<double> offset,
                                                   std::optional<std::vector<std::string>> variable_names,
                                                   std::optional<std::string_view> name,
                                                   std::optional<Vtype> vtype) {
    return qubo.visit([&](auto matrix) {
        return model_from_qubo(name, vtype.value_or(Vtype::Binary), matrix, offset.value_or(0.0),
                               std::move(variable_names));
    });
}

Object matrix(const Qubo& self) {
    return make_matrix(self.order(), self.order(),
                       [&](std::span<double> entries) { self.write_matrix(entries); });
}

Object variable_names(const Qubo& self) { return make_list(self.variable_names); }
double offset(const Qubo& self) { return self.offset; }
Vtype vtype(const Qubo& self) { return self.vtype; }

}  // namespace

ClassSpec describe_class(Type<Qubo>) {
    return {.name = "Qubo",
            .module = translator_module,
            .doc = "A wrapper around qubo matrices that holds all relevant metadata, e.g., the model offset.",
            .members = {
                property<matrix>("matrix", "The symmetric matrix, as a new array each time."),
                property<variable_names>("variable_names", "The name of each row's variable."),
                property<&Qubo::name>("name", "The name of the model."),
                property<offset>("offset", "The constant of the objective."),
                property<vtype>("vtype", "The type of all variables, Binary or Spin."),
            }};
}

ClassSpec describe_class(Type<QuboTranslator>) {
    return {.name = "QuboTranslator",
            .module = translator_module,
            .doc = "Utility class for converting between dense QUBO matrices and symbolic models.",
            .members = {
                static_method<to_zu, "to_zu(qubo, offset=None, variable_names=None, name=None, vtype=None)">(
                    doc::to_zu),
                static_method<qubo_from_model, "from_zu(model)">(doc::from_zu),
            }};
}

}  // namespace velmora::py

#include "py_bindings/py_evaluation.hpp"

#include "core/evaluation/evaluation.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/binding/numpy.hpp"
#include "py_bindings/py_constr_collection.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_res.hpp"
#include "py_bindings/py_sol.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto evaluate = R"(Evaluate the model on every sample of a solution.

Values are matched with variables by name. Constraints and bounds are compared
exactly, without a tolerance.

Parameters
----------
solution : Solution
    The samples to evaluate. It is left as it is.

Returns
-------
Solution
    A copy with the objective values, the feasibility and the best sample filled in.

Raises
------
EvaluationError
    If the solution's variables are not those of the model's environment.)";

constexpr auto evaluate_sample = R"(Evaluate the model on a single sample.

Parameters
----------
sample : Sample
    A value for every variable of the model's environment.

Returns
-------
Result
    The objective value, and which constraints and bounds the sample keeps.

Raises
------
EvaluationError
    If the sample's variables are not those of the model's environment.)";

constexpr auto violated_constraints = R"(Get the constraints that a sample violates.

Parameters
----------
sample : Sample
    A value for every variable of the model's environment. Others are ignored.

Returns
-------
ConstraintCollection
    Copies of the violated constraints, in the model's order.

Raises
------
EvaluationError
    If the sample lacks a variable of the model's environment.)";

}  // namespace doc

void require_up_to_date(const Model& model) {
    if (model_marks_replaced_variable(model)) raise(VariableNotExistingErr{});
}

Object expression_values(const ExpressionHandle& self, const SharedSolution& solution) {
    const Expression expression =
        clone_expression_into_env(read_expression(self), expression_environment(self));
    if (expression_marks_replaced_variable(expression)) raise(VariableNotExistingErr{});
    const auto values = or_raise(evaluate_expression(expression, *lock_or_panic(solution)));
    return make_array(values);
}

SharedSolution evaluate(const Model& self, const SharedSolution& solution) {
    require_up_to_date(self);
    return SharedSolution(or_raise(evaluate_model(self, *lock_or_panic(solution))));
}

auto evaluate_sample(const Model& self, const Sample& sample) {
    require_up_to_date(self);
    return evaluate_model_on_sample(self, sample.source);
}

auto violated_constraints(const Model& self, const Sample& sample) {
    require_up_to_date(self);
    return violated_constraints_of_sample(self, sample.source);
}

}  // namespace

Members expression_evaluation() {
    return {method<expression_values, "evaluate($self, sol)">("Evaluate model based on existing solution")};
}

Members model_evaluation() {
    return {
        method<evaluate, "evaluate($self, solution)">(doc::evaluate),
        method<evaluate_sample, "evaluate_sample($self, sample)">(doc::evaluate_sample),
        method<violated_constraints, "violated_constraints($self, sample)">(doc::violated_constraints),
    };
}

}  // namespace velmora::py

#include "py_bindings/py_expr.hpp"

#include "core/expression/substitution.hpp"
#include "core/writer/expression_writer.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_blob.hpp"
#include "py_bindings/py_components.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_evaluation.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr_doc.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

ExpressionHandle constant(double value, std::optional<Environment> env) {
    return ExpressionHandle(constant_expression(current_environment(std::move(env)), value));
}

ExpressionHandle new_expression(std::optional<Environment> env) { return constant(0.0, std::move(env)); }

double get_offset(const ExpressionHandle& self) {
    return self.read([](const Expression& expression) { return expression.offset; });
}

bool has_quadratic(const ExpressionHandle& self) {
    require_fresh(self);
    return self.read([](const Expression& expression) { return expression.terms.has_quadratic(); });
}

bool has_higher_order(const Expression& self) { return self.has_higher_order(); }
bool is_constant(const Expression& self) { return self.is_constant(); }
std::size_t degree(const Expression& self) { return self.degree(); }
std::size_t num_variables(const Expression& self) { return self.num_variables(); }

double get_linear(const Expression& self, const VarRef& variable) {
    return self.terms->linear_get_or_default(require_unreplaced(variable).id);
}

double get_quadratic(const Expression& self, const VarRef& u, const VarRef& v) {
    return self.terms->quadratic_get_or_default(require_unreplaced(u).id, require_unreplaced(v).id);
}

double get_higher_order(const Expression& self, const std::vector<VarRef>& variables) {
    Factors factors;
    for (const VarRef& variable : variables) factors.push_back(require_unreplaced(variable).id);
    return self.terms->higher_order_get_or_default(std::move(factors));
}

/// A copy whose indices make the `Variable` objects that are handed out.
Expression snapshot(const ExpressionHandle& self) {
    return clone_expression_into_env(read_expression(self), expression_environment(self));
}

/// The variables are as sure as the expression's marks: those of slots taken by others since are stale.
Object variable_list(const Expression& expression, std::span<const VarId> ids) {
    return make_list(ids, [&](VarId id) { return marked_variable(expression, id); });
}

Object variables(const ExpressionHandle& self) {
    const Expression expression = snapshot(self);
    return variable_list(expression, expression.terms->active);
}

ExpressionIterator items(const ExpressionHandle& self) { return {snapshot(self)}; }

Object term_item(const Expression& expression, const LinearTerm& term) {
    return make_tuple(marked_variable(expression, term.variable), term.coefficient);
}

Object term_item(const Expression& expression, const QuadraticTerm& term) {
    return make_tuple(marked_variable(expression, term.u), marked_variable(expression, term.v),
                      term.coefficient);
}

Object term_item(const Expression& expression, const HigherOrderTerm& term) {
    return make_tuple(variable_list(expression, Terms::as_span(term.factors)), term.coefficient);
}

template <auto Terms::* array>
Object term_items(const ExpressionHandle& self) {
    const Expression expression = snapshot(self);
    const auto is_nonzero = [](const auto& term) { return term.coefficient != 0.0; };
    return make_list((*expression.terms).*array | std::views::filter(is_nonzero),
                     [&](const auto& term) { return term_item(expression, term); });
}

Expression substitute(const Expression& self, const VarRef& target, Replacement replacement) {
    auto result = substitute_variable(self, require_unreplaced(target), std::move(replacement.expression));
    if (!result) throw different_envs_error(result.error());
    return *std::move(result);
}

std::pair<Expression, Expression> separate(const Expression& self, const std::vector<VarRef>& variables) {
    for (const VarRef& variable : variables) require_unreplaced(variable);
    auto parts = separate_expression(self, variables);
    if (!parts) throw different_envs_error(parts.error());
    return *std::move(parts);
}

template <auto equal>
bool compare(const ExpressionHandle& self, const ExpressionHandle& other) {
    const Expression first = read_expression(self);
    const Expression second = read_expression(other);
    return self.views_same_model_as(other) || equal(first, second);
}

/// Printing never raises: a stale expression shows the removed variables as empty slots.
std::string text(const ExpressionHandle& self) { return expression_text(read_expression_as_is(self)); }
std::string debug_text(const ExpressionHandle& self) {
    return format_expression_debug(read_expression_as_is(self));
}

}  // namespace

Environment expression_environment(const ExpressionHandle& handle) {
    if (auto environment = handle.model_environment()) return *std::move(environment);
    return handle.read([](const Expression& expression) { return expression.environment; });
}

Replacement Converter<Replacement>::from(const Object& object) {
    if (is_instance<VarRef>(object)) return {expression_from_variable(require_live(*Ref<VarRef>(object)))};
    // A stale expression raises its own error rather than a failed extraction.
    if (is_instance<ExpressionHandle>(object)) return {read_expression(*Ref<ExpressionHandle>(object))};
    return {std::get<Expression>(extract_one_of<Expression, VarRef>(object, "Replacement", {"Expr", "Var"}))};
}

ClassSpec describe_class(Type<ExpressionHandle>) {
    namespace doc = doc::expression;
    const Members members{
        constructor<new_expression, "Expression(env=None)">(),
        static_method<constant, "const(val, env=None)">(doc::constant),
        property<expression_environment>("environment", "Get this expression's environment."),
        property<num_variables>("num_variables", doc::num_variables),
        method<degree, "degree($self)">("Get the degree of the expression."),
        method<get_offset, "get_offset($self)">(doc::get_offset),
        method<get_linear, "get_linear($self, variable)">(doc::get_linear),
        method<get_quadratic, "get_quadratic($self, u, v)">(doc::get_quadratic),
        method<get_higher_order, "get_higher_order($self, variables)">(doc::get_higher_order),
        method<is_constant, "is_constant($self)">(),
        method<has_quadratic, "has_quadratic($self)">(),
        method<has_higher_order, "has_higher_order($self)">(),
        method<variables, "variables($self)">(doc::variables),
        method<items, "items($self)">(doc::items),
        method<term_items<&Terms::linear>, "linear_items($self)">(doc::linear_items),
        method<term_items<&Terms::quadratic>, "quadratic_items($self)">(doc::quadratic_items),
        method<term_items<&Terms::higher_order>, "higher_order_items($self)">(doc::higher_order_items),
        method<substitute, "substitute($self, target, replacement)">(doc::substitute),
        method<separate, "separate($self, variables)">(doc::separate),
        method<compare<expression_equal_terms>, "is_equal($self, other)">(doc::is_equal),
        method<compare<expression_equal_contents>, "equal_contents($self, other)">(),
        static_method<clone_expressions_with_new_env, "deep_clone_many(py_exprs)">(doc::deep_clone_many),
        slot::str<text>(),
        slot::repr<debug_text>(),
    };
    return {.name = "Expression",
            .doc = doc::type,
            .members = members + expression_evaluation() + expression_operators() + expression_blobs()};
}

}  // namespace velmora::py

#include "core/expression/expression.hpp"

#include <algorithm>

namespace velmora {
namespace {

/// Drops the repeats that the variables' types make void. `factors` ascends.
void reduce_product_variables(Expression& expression, Factors& factors) {
    auto kept_end = std::ranges::adjacent_find(factors);
    for (auto run = kept_end; run != factors.end();) {
        const VarId variable = *run;
        const auto run_end = std::upper_bound(run, factors.end(), variable);
        auto count = run_end - run;
        const Vtype vtype = vtype_of_index(expression.environment, variable);
        if (vtype == Vtype::Binary) count = 1;
        if (vtype == Vtype::Spin) count %= 2;
        if (count == 0) expression.terms.mark_active(variable);
        kept_end = std::fill_n(kept_end, count, variable);
        run = run_end;
    }
    factors.erase(kept_end, factors.end());
}

bool stores_equal(const TermStore& a, const TermStore& b) {
    return a.has_quadratic() == b.has_quadratic() && terms_equal(*a, *b);
}

}  // namespace

bool Expression::is_constant() const {
    return !terms.has_quadratic() && terms->linear.empty() && !has_higher_order();
}

std::size_t Expression::degree() const {
    std::size_t highest = terms->quadratic.empty() ? 0 : 2;
    for (const auto& term : terms->higher_order) highest = std::max(highest, term.factors.size());
    if (highest != 0) return highest;
    return std::ranges::any_of(terms->linear, [](const LinearTerm& term) { return term.coefficient != 0.0; })
               ? 1
               : 0;
}

void add_linear_term(Expression& expression, VarId variable, double coefficient) {
    if (coefficient == 0.0) return expression.terms.mark_active(variable);
    expression.terms.add_linear(variable, coefficient);
}

void add_quadratic_term(Expression& expression, VarId u, VarId v, double coefficient) {
    expression.terms.set_has_quadratic();
    if (u == v) {
        const Vtype vtype = vtype_of_index(expression.environment, u);
        if (vtype == Vtype::Binary) return add_linear_term(expression, u, coefficient);
        if (vtype == Vtype::Spin) {
            expression.offset += coefficient;
            return expression.terms.mark_active(u);
        }
    }
    if (coefficient != 0.0) return expression.terms.add_quadratic(u, v, coefficient);
    expression.terms.mark_active(u);
    expression.terms.mark_active(v);
}

void add_product_term(Expression& expression, Factors factors, double coefficient) {
    std::ranges::sort(factors);
    reduce_product_variables(expression, factors);
    switch (factors.size()) {
        case 0:
            expression.offset += coefficient;
            return;
        case 1:
            return add_linear_term(expression, factors[0], coefficient);
        case 2:
            return add_quadratic_term(expression, factors[0], factors[1], coefficient);
        default:
            return expression.terms.add(Terms::as_span(factors), coefficient);
    }
}

Expression expression_from_variable(const VarRef& variable, double coefficient, double constant) {
    if (coefficient != 0.0) return monomial_expression(variable, coefficient, constant);
    Expression expression{variable.environment, constant, {}, variable.era};
    add_linear_term(expression, variable.id, coefficient);
    return expression;
}

Expression constant_expression(const Environment& environment, double constant) {
    return {environment, constant, {}, lock_or_panic(environment)->era};
}

Era reconcile_eras(const Environment& environment, Era a, std::span<const VarId> a_marks, Era b,
                   std::span<const VarId> b_marks) {
    // Each mark keeps the meaning that its operand gave it. When neither operand marks a slot taken again
    // since its era, every mark of the result means its variable, or the removed one of a slot still empty,
    // in the present era; otherwise the result is stale by the era of an operand that is.
    const auto record = lock_or_panic(environment);
    const auto is_stale = [&](Era known, std::span<const VarId> marks) {
        return record->may_be_stale(known) &&
               std::ranges::any_of(marks, [&](VarId id) { return record->is_replaced(id, known); });
    };
    if (is_stale(a, a_marks)) return a;
    if (is_stale(b, b_marks)) return b;
    return record->era;
}

bool expression_marks_replaced_variable(const Expression& expression) {
    const auto record = lock_or_panic(expression.environment);
    if (!record->may_be_stale(expression.era)) return false;
    return std::ranges::any_of(expression_marks(expression),
                               [&](VarId id) { return record->is_replaced(id, expression.era); });
}

bool expression_is_stale_by_its_marks(const Expression& expression) {
    return !bring_expression_up_to_date(expression);
}

std::expected<void, VariableNotExistingErr> bring_expression_up_to_date(const Expression& expression) {
    const auto record = lock_or_panic(expression.environment);
    if (expression.era == record->era) return {};
    // A mark that no other variable took means its variable, or the removed one of a slot still empty, in
    // the present era too.
    for (const VarId id : expression_marks(expression)) {
        if (record->is_replaced(id, expression.era)) return std::unexpected(VariableNotExistingErr{});
    }
    expression.era = record->era;
    return {};
}

std::expected<std::vector<Expression>, ModelEnvMismatchErr> clone_expressions_with_new_env(
    std::vector<Expression> expressions) {
    if (expressions.empty()) return expressions;
    for (const Expression& expression : expressions) {
        if (expression.environment != expressions.front().environment)
            return std::unexpected(ModelEnvMismatchErr{});
    }
    // The copy keeps the eras, so each expression keeps its own.
    const Environment copy = deep_clone_environment(expressions.front().environment);
    for (Expression& expression : expressions) expression.environment = copy;
    return expressions;
}

bool expression_fits_environment(const Expression& expression, const Environment& environment) {
    const auto are_twins = [&](const EnvironmentRecord& own, const EnvironmentRecord& other) {
        return std::ranges::all_of(expression.terms->active, [&](VarId id) {
            return other.is_live(id) && own.at(id).vtype == other.at(id).vtype &&
                   own.at(id).name == other.at(id).name;
        });
    };
    return shared_records_equal(expression.environment, environment, are_twins);
}

bool expression_contains_variable(const Expression& expression, VarId variable) {
    bool contains = false;
    expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
        contains = contains || (coefficient != 0.0 && std::ranges::binary_search(factors, variable));
    });
    return contains;
}

bool expression_equal_terms(const Expression& a, const Expression& b) {
    return a.environment == b.environment && a.num_variables() == b.num_variables() &&
           stores_equal(a.terms, b.terms);
}

bool expression_equal_contents(const Expression& a, const Expression& b) {
    return environments_equal_contents(a.environment, b.environment) && expression_equal_fields(a, b);
}

bool expression_equal_fields(const Expression& a, const Expression& b) {
    return a.offset == b.offset && expression_equal_marks_and_terms(a, b);
}

bool expression_equal_marks_and_terms(const Expression& a, const Expression& b) {
    return a.terms.active_length() == b.terms.active_length() && a.terms->active == b.terms->active &&
           stores_equal(a.terms, b.terms);
}

}  // namespace velmora

// A polynomial over the variables of one environment.
//
//   expression.hpp    the record, single terms, copies, equalities
//   arithmetic.hpp    sums and scaling, also with an `Operand` of any kind
//   product.hpp       products and powers
//   substitution.hpp  substitution and separation
//
// Copies are cheap: they share their terms until one of them is written. No function here may be called while
// the environment's lock is held.
#pragma once

#include <expected>
#include <span>
#include <vector>

#include "core/environment/environment.hpp"
#include "core/term/term_store.hpp"

namespace velmora {

struct Expression {
    Environment environment;
    double offset = 0.0;
    TermStore terms;
    /// An era of the environment in which every mark meant its variable. A check that finds each mark as it
    /// was moves it on to the present, which changes nothing but the cost of the next check.
    mutable Era era = 0;

    // Constructors rather than the initialisation of an aggregate, for which the compiler clears the whole
    // record before it writes each field.
    Expression() = default;
    explicit Expression(Environment environment) noexcept : environment(std::move(environment)) {}
    Expression(Environment environment, double offset, TermStore terms = {}, Era era = 0) noexcept
        : environment(std::move(environment)), offset(offset), terms(std::move(terms)), era(era) {}
    /// `offset` and a monomial, which is made in place.
    Expression(Environment environment, double offset, std::span<const VarId> factors, double coefficient,
               Era era) noexcept
        : environment(std::move(environment)), offset(offset), terms(factors, coefficient), era(era) {}

    /// `base + addend`, for a monomial `addend` that `base.terms` appends in a copy and whose environment and
    /// era are `base`'s.
    [[gnu::always_inline]] Expression(const Expression& base, const Expression& addend) noexcept
        : environment(base.environment),
          offset(base.offset + addend.offset),
          terms(base.terms, *addend.terms.monomial(), addend.terms.active_length()),
          era(base.era) {}

    /// The number of marked variables, with or without a term.
    std::size_t num_variables() const { return terms->active.size(); }
    bool has_higher_order() const { return !terms->higher_order.empty(); }

    /// Whether nothing but the offset is stored; a zero term counts as stored.
    bool is_constant() const;
    /// A zero linear term does not count; a zero term of a higher degree does.
    std::size_t degree() const;
};

/// Marks `variable`; a zero coefficient stores no term, here and in `add_quadratic_term`.
void add_linear_term(Expression& expression, VarId variable, double coefficient);

/// A square of a Binary variable is that variable, and one of a Spin variable is 1. The quadratic store
/// becomes present in any case.
void add_quadratic_term(Expression& expression, VarId u, VarId v, double coefficient);

/// Marks every factor and reduces repeated ones likewise. `factors` may come in any order. A higher-order
/// term is stored even when it is zero.
void add_product_term(Expression& expression, Factors factors, double coefficient);

/// `coefficient * variable + constant`
Expression expression_from_variable(const VarRef& variable, double coefficient = 1.0, double constant = 0.0);

/// `expression_from_variable` for a coefficient that is not zero: it allocates nothing.
inline Expression monomial_expression(const VarRef& variable, double coefficient,
                                      double constant = 0.0) noexcept {
    return {variable.environment, constant, {&variable.id, 1}, coefficient, variable.era};
}

/// A constant of the environment's present era.
Expression constant_expression(const Environment& environment, double constant = 0.0);

/// A reference to a variable that the expression marks, as sure as the expression's own marks.
inline VarRef marked_variable(const Expression& expression, VarId variable) {
    return {expression.environment, variable, expression.era};
}

/// The era of the result of an operation between operands of one environment whose marks meant their
/// variables in eras `a` and `b`: the present one, unless an operand marks a slot that another variable took
/// since its era, whose era then keeps the result stale.
[[gnu::cold]] Era reconcile_eras(const Environment& environment, Era a, std::span<const VarId> a_marks, Era b,
                                 std::span<const VarId> b_marks);

/// The marks, read without putting a monomial in the sorted store.
inline std::span<const VarId> expression_marks(const Expression& expression) {
    if (const Monomial* monomial = expression.terms.monomial()) return monomial->factors();
    return expression.terms->active;
}

inline Era joint_era(const Expression& a, const Expression& b) {
    if (a.era == b.era) [[likely]]
        return a.era;
    return reconcile_eras(a.environment, a.era, expression_marks(a), b.era, expression_marks(b));
}

inline Era joint_era(const Expression& a, const VarRef& b) {
    if (a.era == b.era) [[likely]]
        return a.era;
    return reconcile_eras(a.environment, a.era, expression_marks(a), b.era, {&b.id, 1});
}

inline Era joint_era(const VarRef& a, const VarRef& b) {
    if (a.era == b.era) [[likely]]
        return a.era;
    return reconcile_eras(a.environment, a.era, {&a.id, 1}, b.era, {&b.id, 1});
}

/// Whether the expression marks a slot that another variable has taken since the expression's era.
bool expression_marks_replaced_variable(const Expression& expression);

/// `expression_marks_replaced_variable` for an expression whose era may be moved on.
[[gnu::cold]] bool expression_is_stale_by_its_marks(const Expression& expression);

/// Whether the expression marks a slot that another variable has taken since the expression's era, answered
/// by one comparison while no slot of the environment was taken again since that era. Such an expression is
/// stale: it must not be read as its marks.
inline bool expression_is_stale(const Expression& expression) {
    const bool may_be_stale = read_or_panic(
        expression.environment,
        [&](const EnvironmentRecord& record) noexcept { return record.may_be_stale(expression.era); });
    if (!may_be_stale) [[likely]]
        return false;
    return expression_is_stale_by_its_marks(expression);
}

/// Fails when the expression marks a slot that another variable has taken since its era. When every slot
/// that it marks is as it was, the era becomes the present one, so that the next check costs nothing.
std::expected<void, VariableNotExistingErr> bring_expression_up_to_date(const Expression& expression);

/// Every variable must mean the same in `environment`, which keeps the eras of the expression's own.
inline Expression clone_expression_into_env(const Expression& expression, Environment environment) {
    return {std::move(environment), expression.offset, expression.terms, expression.era};
}

/// Copies that share one new copy of the expressions' common environment.
std::expected<std::vector<Expression>, ModelEnvMismatchErr> clone_expressions_with_new_env(
    std::vector<Expression> expressions);

/// Whether the expression is of `environment`, or of a twin: one in which each marked variable is live and
/// has the same position, name and type.
bool expression_fits_environment(const Expression& expression, const Environment& environment);

/// Whether a term that is not zero has the variable as a factor.
bool expression_contains_variable(const Expression& expression, VarId variable);

/// The same environment, terms and number of marks. The offsets are not compared.
bool expression_equal_terms(const Expression& a, const Expression& b);

/// Everything is equal, the environments by their contents.
bool expression_equal_contents(const Expression& a, const Expression& b);

/// `expression_equal_contents` for a caller that has compared the environments.
bool expression_equal_fields(const Expression& a, const Expression& b);

/// `expression_equal_fields` without the offsets.
bool expression_equal_marks_and_terms(const Expression& a, const Expression& b);

}  // namespace velmora

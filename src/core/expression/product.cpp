#include "core/expression/product.hpp"

#include <algorithm>
#include <bit>
#include <optional>

#include "utils/expected.hpp"

namespace velmora {
namespace {

using Linear = std::span<const LinearTerm>;

std::array<VarId, 1> factors_of(const LinearTerm& term) { return {term.variable}; }
std::array<VarId, 2> factors_of(const QuadraticTerm& term) { return {term.u, term.v}; }
const Factors& factors_of(const HigherOrderTerm& term) { return term.factors; }

template <class Outer, class Inner>
void add_products(Expression& result, const Outer& outer, const Inner& inner) {
    for (const auto& a : outer) {
        for (const auto& b : inner) {
            Factors factors;
            for (const VarId factor : factors_of(a)) factors.push_back(factor);
            for (const VarId factor : factors_of(b)) factors.push_back(factor);
            add_product_term(result, std::move(factors), a.coefficient * b.coefficient);
        }
    }
}

/// Calls `visit(variable, in_a, in_b)` for the variables of either list, ascending, with null for a missing
/// term.
template <class Visit>
void walk_together(Linear a, Linear b, Visit visit) {
    const LinearTerm* i = a.data();
    const LinearTerm* j = b.data();
    const LinearTerm* a_end = i + a.size();
    const LinearTerm* b_end = j + b.size();
    while (i != a_end || j != b_end) {
        const bool in_a = j == b_end || (i != a_end && i->variable <= j->variable);
        const bool in_b = i == a_end || (j != b_end && j->variable <= i->variable);
        const VarId variable = in_a ? i->variable : j->variable;
        visit(variable, in_a ? i++ : nullptr, in_b ? j++ : nullptr);
    }
}

/// Gives what adding every pair in turn gives, but row by row, so that nothing needs sorting. `result` has no
/// quadratic term yet, and all variables are marked.
void multiply_linear_parts(Expression& result, Linear a, Linear b) {
    if (a.empty() || b.empty()) return;
    std::size_t shared = 0;
    walk_together(a, b,
                  [&](VarId, const LinearTerm* in_a, const LinearTerm* in_b) { shared += in_a && in_b; });
    std::vector<QuadraticTerm> products;
    products.reserve(a.size() * b.size() - shared * (shared - 1) / 2);

    walk_together(a, b, [&](VarId u, const LinearTerm* a_u, const LinearTerm* b_u) {
        if (a_u) a = a.subspan(1);
        if (b_u) b = b.subspan(1);
        if (a_u && b_u) {
            const double square = a_u->coefficient * b_u->coefficient;
            const Vtype vtype = vtype_of_index(result.environment, u);
            if (vtype == Vtype::Binary || vtype == Vtype::Spin) {
                add_quadratic_term(result, u, u, square);
            } else if (square != 0.0) {
                products.push_back({u, u, square});
            }
        }
        walk_together(b_u ? a : Linear(), a_u ? b : Linear(),
                      [&](VarId v, const LinearTerm* a_v, const LinearTerm* b_v) {
                          const double first = b_v ? a_u->coefficient * b_v->coefficient : 0.0;
                          const double second = a_v ? a_v->coefficient * b_u->coefficient : 0.0;
                          if (first != 0.0 || second != 0.0) products.push_back({u, v, first + second});
                      });
    });
    result.terms.edit().quadratic = std::move(products);
}

void add_scaled(Expression& result, const std::vector<LinearTerm>& terms, double factor) {
    for (const auto& [variable, coefficient] : terms) add_linear_term(result, variable, coefficient * factor);
}

void add_scaled(Expression& result, const std::vector<QuadraticTerm>& terms, double factor) {
    for (const auto& [u, v, coefficient] : terms) add_quadratic_term(result, u, v, coefficient * factor);
}

void add_scaled(Expression& result, const std::vector<HigherOrderTerm>& terms, double factor) {
    for (const auto& [factors, coefficient] : terms)
        result.terms.add(Terms::as_span(factors), coefficient * factor);
}

Expression multiply_terms(const Expression& left, const Expression& right) {
    const Terms& a = *left.terms;
    const Terms& b = *right.terms;
    Expression result{left.environment, 0.0 + left.offset * right.offset, {}, joint_era(left, right)};
    add_scaled(result, b.linear, left.offset);
    add_scaled(result, a.linear, right.offset);
    multiply_linear_parts(result, a.linear, b.linear);

    add_scaled(result, a.quadratic, right.offset);
    add_products(result, b.linear, a.quadratic);
    add_products(result, a.quadratic, b.quadratic);
    add_products(result, b.higher_order, a.quadratic);

    add_scaled(result, b.quadratic, left.offset);
    add_products(result, a.linear, b.quadratic);
    add_products(result, a.higher_order, b.quadratic);

    add_scaled(result, a.higher_order, right.offset);
    add_products(result, a.higher_order, b.linear);
    add_products(result, a.higher_order, b.higher_order);

    add_scaled(result, b.higher_order, left.offset);
    add_products(result, b.higher_order, a.linear);

    result.terms.prune_zero_terms();
    return result;
}

/// The result keeps the era of `expression`.
Expression multiply_by_variable(const Expression& expression, VarId variable) {
    if (const auto factors = distinct_factors(expression, variable))
        return distinct_product(expression, *factors, expression.era);
    Expression result{expression.environment, 0.0, {}, expression.era};
    result.terms.grow_active(expression.terms.active_length());
    const auto add_term = [&](std::span<const VarId> own, double coefficient) {
        Factors factors(own.begin(), own.end());
        factors.push_back(variable);
        add_product_term(result, std::move(factors), coefficient);
    };
    if (const Monomial* monomial = expression.terms.monomial(); monomial && expression.offset == 0.0) {
        add_term(monomial->factors(), monomial->coefficient);
    } else {
        for (const VarId marked : expression.terms->active) result.terms.mark_active(marked);
        add_linear_term(result, variable, expression.offset);
        expression.terms->for_each(add_term);
    }
    result.terms.prune_zero_terms();
    return result;
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <class Term>
bool same_terms(const std::vector<Term>& a, const std::vector<Term>& b) {
    return std::ranges::equal(a, b, [](const Term& s, const Term& t) {
        return s.key() == t.key() && same_bits(s.coefficient, t.coefficient);
    });
}

/// Whether `multiply_terms` gives the same with either as its left operand: the offsets and the terms are the
/// same, bit for bit.
bool same_for_product(const Expression& a, const Expression& b) {
    const Terms& x = *a.terms;
    const Terms& y = *b.terms;
    return same_bits(a.offset, b.offset) && same_terms(x.linear, y.linear) &&
           same_terms(x.quadratic, y.quadratic) && same_terms(x.higher_order, y.higher_order);
}

/// The same for `multiply_by_variable`, which also copies the marks and takes a shorter way for a monomial. A
/// monomial is not read through `*`, which would turn it into a sum.
bool same_for_variable_product(const Expression& a, const Expression& b) {
    if (a.terms.active_length() != b.terms.active_length()) return false;
    const Monomial* x = a.terms.monomial();
    const Monomial* y = b.terms.monomial();
    if (x || y) {
        return x && y && same_bits(a.offset, b.offset) && same_bits(x->coefficient, y->coefficient) &&
               std::ranges::equal(x->factors(), y->factors());
    }
    return same_for_product(a, b) && a.terms->active == b.terms->active;
}

/// `step` applied `count` times to `start`. A step reads no more of its operand than `same` compares, so once
/// a result is the same as the one before it, or as the one before that, the rest of the sequence repeats and
/// is not computed: the powers of Binary and Spin factors come to such a fixed point or cycle of two.
template <class Step, class Same>
Expression repeat_step(Expression start, std::uint64_t count, Step step, Same same, Poll poll) {
    std::optional<Expression> before;
    Expression current = std::move(start);
    for (std::uint64_t done = 0; done < count; ++done) {
        poll();
        Expression next = step(current);
        const std::uint64_t left = count - done - 1;
        // `next` is compared first and stays as it is: it is the one that may be stepped again.
        if (same(next, current)) return next;
        if (before && same(next, *before)) return left % 2 == 0 ? next : current;
        before = std::move(current);
        current = std::move(next);
    }
    return current;
}

}  // namespace

Expression distinct_product(const Expression& expression, const std::array<VarId, 3>& factors,
                            Era era) noexcept {
    const Monomial& monomial = *expression.terms.monomial();
    Expression product{expression.environment, 0.0, std::span(factors).first(monomial.degree + 1U),
                       monomial.coefficient, era};
    product.terms.grow_active(expression.terms.active_length());
    return product;
}

Expression distinct_product(const VarRef& a, const VarRef& b, Era era) noexcept {
    const std::array factors{std::min(a.id, b.id), std::max(a.id, b.id)};
    return {a.environment, 0.0, factors, 1.0, era};
}

std::expected<Expression, DifferentEnvsErr> mul_variable_variable(const VarRef& a, const VarRef& b) {
    if (a.environment != b.environment) return std::unexpected(DifferentEnvsErr{});
    if (a.id != b.id) return distinct_product(a, b, joint_era(a, b));
    Expression result{a.environment, 0.0, {}, joint_era(a, b)};
    add_quadratic_term(result, a.id, b.id, 1.0);
    return result;
}

std::expected<Expression, DifferentEnvsErr> mul_expression_variable(const Expression& expression,
                                                                    const VarRef& variable) {
    if (expression.environment != variable.environment) return std::unexpected(DifferentEnvsErr{});
    Expression product = multiply_by_variable(expression, variable.id);
    product.era = joint_era(expression, variable);
    return product;
}

std::expected<Expression, DifferentEnvsErr> mul_expression_expression(const Expression& a,
                                                                      const Expression& b) {
    if (a.environment != b.environment) return std::unexpected(DifferentEnvsErr{});
    return multiply_terms(a, b);
}

Expression variable_power(const VarRef& base, std::uint64_t exponent, Poll poll) {
    if (exponent == 0) return {base.environment, 1.0, {}, base.era};
    if (exponent == 2) return *mul_variable_variable(base, base);
    const auto step = [&](const Expression& power) { return multiply_by_variable(power, base.id); };
    return repeat_step(expression_from_variable(base), exponent - 1, step, same_for_variable_product, poll);
}

std::expected<Expression, DifferentEnvsErr> expression_power(const Expression& base, std::uint64_t exponent,
                                                             const Environment& environment, Poll poll) {
    if (exponent == 1) return base;
    if (exponent != 0 && environment != base.environment) return std::unexpected(DifferentEnvsErr{});
    const auto step = [&](const Expression& power) { return multiply_terms(power, base); };
    return repeat_step(Expression{environment, 1.0, {}, base.era}, exponent, step, same_for_product, poll);
}

}  // namespace velmora

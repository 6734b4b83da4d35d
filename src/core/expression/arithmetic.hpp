// Sums, negation and scaling. Sums prune nothing: terms that cancel stay, as zeros. An operation that fails
// has changed nothing.
#pragma once

#include <variant>

#include "core/expression/expression.hpp"

namespace velmora {

using Operand = std::variant<double, VarRef, Expression>;

/// Of the marks of `other`, only those of its terms pass. `other` must be another object than `target`.
std::expected<void, DifferentEnvsErr> add_assign_expression(Expression& target, const Expression& other);

std::expected<void, DifferentEnvsErr> add_assign(Expression& target, const Operand& operand);

/// Whether adding `other` to an expression reads the type of a variable, as the square of one does. Inline,
/// as `quicksum` asks it of every item.
inline bool sum_reads_types(const Expression& other) {
    if (const Monomial* monomial = other.terms.monomial())
        return monomial->degree == 2 && monomial->slots[0] == monomial->slots[1];
    return other.terms.has_quadratic();
}

/// The one term of `other` when adding it to `target` takes only the steps that it needs, as it does for the
/// commonest addends of a sum, such as `c * x`; else null.
inline const Monomial* short_addend(const Expression& target, const Expression& other) {
    const Monomial* monomial = other.terms.monomial();
    if (!monomial || sum_reads_types(other) || target.environment != other.environment ||
        target.era != other.era)
        return nullptr;
    return monomial;
}

/// Whether `Expression(base, addend)` is the sum that copying `base` and `add_assign_expression` would make:
/// for a short addend to a sum that is being built.
inline bool is_appended_in_copy(const Expression& base, const Expression& addend) {
    const Monomial* monomial = short_addend(base, addend);
    return monomial && base.terms.appends_in_copy(*monomial);
}

std::expected<void, DifferentEnvsErr> subtract_assign(Expression& target, const Operand& operand);
std::expected<void, DifferentEnvsErr> multiply_assign(Expression& target, const Operand& operand);

/// As `expression_fits_environment`; a number fits any.
bool operand_fits_environment(const Operand& operand, const Environment& environment);

/// Whether the operations above take the operand for a target of `environment`.
bool operand_shares_environment(const Operand& operand, const Environment& environment);

Expression negate_expression(Expression expression);

/// Prunes the result.
void mul_assign_scalar(Expression& target, double factor);
Expression mul_expression_scalar(Expression expression, double factor);

}  // namespace velmora

#include "core/expression/arithmetic.hpp"

#include "core/expression/product.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

using Outcome = std::expected<void, DifferentEnvsErr>;

/// `sign` is 1 or -1, so multiplying by it is exact. The terms are negated rather than multiplied, which
/// flips the sign of a NaN as well.
Outcome add_signed(Expression& target, const Expression& other, double sign) {
    if (target.environment != other.environment) return std::unexpected(DifferentEnvsErr{});
    target.era = joint_era(target, other);
    target.terms.grow_active(other.terms.active_length());
    target.offset += sign * other.offset;
    const auto add_term = [&](std::span<const VarId> factors, double coefficient) {
        if (sign < 0.0) coefficient = -coefficient;
        if (factors.size() == 2) return add_quadratic_term(target, factors[0], factors[1], coefficient);
        target.terms.add(factors, coefficient);
    };
    if (const Monomial* monomial = other.terms.monomial()) {
        add_term(monomial->factors(), monomial->coefficient);
    } else {
        other.terms->for_each(add_term);
    }
    return {};
}

Outcome add_signed(Expression& target, const VarRef& variable, double sign) {
    if (target.environment != variable.environment) return std::unexpected(DifferentEnvsErr{});
    target.era = joint_era(target, variable);
    target.terms.add_linear(variable.id, sign);
    return {};
}

Outcome add_signed(Expression& target, double number, double sign) {
    target.offset += sign * number;
    return {};
}

}  // namespace

Outcome add_assign_expression(Expression& target, const Expression& other) {
    if (const Monomial* monomial = short_addend(target, other)) {
        target.terms.grow_active(other.terms.active_length());
        target.offset += other.offset;
        if (monomial->degree == 1) {
            target.terms.add_linear(monomial->slots[0], monomial->coefficient);
        } else if (monomial->degree == 3) {
            target.terms.add_cubic(monomial->slots, monomial->coefficient);
        } else {
            target.terms.add(monomial->factors(), monomial->coefficient);
        }
        return {};
    }
    return add_signed(target, other, 1.0);
}

Outcome add_assign(Expression& target, const Operand& operand) {
    return std::visit([&](const auto& other) { return add_signed(target, other, 1.0); }, operand);
}

Outcome subtract_assign(Expression& target, const Operand& operand) {
    return std::visit([&](const auto& other) { return add_signed(target, other, -1.0); }, operand);
}

Outcome multiply_assign(Expression& target, const Operand& operand) {
    if (const auto* number = std::get_if<double>(&operand)) {
        mul_assign_scalar(target, *number);
    } else if (const auto* variable = std::get_if<VarRef>(&operand)) {
        target = TRY(mul_expression_variable(target, *variable));
    } else {
        target = TRY(mul_expression_expression(target, std::get<Expression>(operand)));
    }
    return {};
}

bool operand_fits_environment(const Operand& operand, const Environment& environment) {
    if (const auto* variable = std::get_if<VarRef>(&operand)) {
        return expression_fits_environment(expression_from_variable(*variable), environment);
    }
    const auto* expression = std::get_if<Expression>(&operand);
    return !expression || expression_fits_environment(*expression, environment);
}

bool operand_shares_environment(const Operand& operand, const Environment& environment) {
    if (const auto* variable = std::get_if<VarRef>(&operand)) return variable->environment == environment;
    const auto* expression = std::get_if<Expression>(&operand);
    return !expression || expression->environment == environment;
}

Expression negate_expression(Expression expression) {
    expression.terms.negate();
    expression.offset = -expression.offset;
    return expression;
}

void mul_assign_scalar(Expression& target, double factor) {
    target.terms.scale(factor);
    target.offset *= factor;
}

Expression mul_expression_scalar(Expression expression, double factor) {
    mul_assign_scalar(expression, factor);
    return expression;
}

}  // namespace velmora

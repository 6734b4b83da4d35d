// Products. Repeated Binary and Spin factors are reduced as they arise, and the result is pruned. The order
// in which partial products are added is fixed, since it decides the last bits of each coefficient.
#pragma once

#include <algorithm>
#include <array>
#include <optional>

#include "core/expression/expression.hpp"

namespace velmora {

/// The factors of `expression * variable`, ascending, if the expression is a monomial without offset and
/// none of them repeats: a repeat might reduce. Inline, so that the factors stay in registers: an optional
/// array returned from a call is written in parts and read back whole, which stalls the read.
inline std::optional<std::array<VarId, 3>> distinct_factors(const Expression& expression, VarId variable) {
    const Monomial* monomial = expression.terms.monomial();
    if (!monomial || expression.offset != 0.0) return std::nullopt;
    const VarId a = monomial->slots[0];
    const VarId b = monomial->slots[1];
    if (monomial->degree == 1 && variable != a)
        return std::array{std::min(a, variable), std::max(a, variable), 0U};
    if (monomial->degree != 2 || a == b || variable == a || variable == b) return std::nullopt;
    // Without branches, as where the variable goes among two is a matter of chance, which a branch would
    // mispredict half of the time. With `a < b`, the middle one is what the least and the greatest leave of
    // the three, in arithmetic that wraps.
    const VarId least = std::min(a, variable);
    const VarId greatest = std::max(b, variable);
    return std::array{least, a + b + variable - least - greatest, greatest};
}

/// What `mul_expression_variable` gives for a monomial `expression` without offset and a variable of its
/// environment, whose `distinct_factors` are `factors`, and their joint era. It allocates nothing.
Expression distinct_product(const Expression& expression, const std::array<VarId, 3>& factors,
                            Era era) noexcept;

/// What `mul_variable_variable` gives for distinct variables of one environment and their joint era. It
/// allocates nothing.
Expression distinct_product(const VarRef& a, const VarRef& b, Era era) noexcept;

/// Not pruned, so the square of a Binary or Spin variable keeps an empty quadratic store.
std::expected<Expression, DifferentEnvsErr> mul_variable_variable(const VarRef& a, const VarRef& b);

/// Keeps every mark of `expression`.
std::expected<Expression, DifferentEnvsErr> mul_expression_variable(const Expression& expression,
                                                                    const VarRef& variable);

/// Marks only the variables of the operands' terms.
std::expected<Expression, DifferentEnvsErr> mul_expression_expression(const Expression& a,
                                                                      const Expression& b);

/// Called between the products of a power, outside any lock; it throws to interrupt.
using Poll = void (*)();

Expression variable_power(const VarRef& base, std::uint64_t exponent, Poll poll);

/// From the second power on, the constant 1 of `environment` multiplied by `base`, `exponent` times. Here and
/// above, the products stop once one gives back an earlier result, as those of Binary and Spin factors do,
/// and the power is what the rest of them would give.
std::expected<Expression, DifferentEnvsErr> expression_power(const Expression& base, std::uint64_t exponent,
                                                             const Environment& environment, Poll poll);

}  // namespace velmora

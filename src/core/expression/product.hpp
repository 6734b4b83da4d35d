// Products. Repeated Binary and Spin factors are reduced as they arise, and the result is pruned. The order
// in which partial products are added is fixed, since it decides the last bits of each coefficient.
#pragma once

#include <array>
#include <optional>

#include "core/expression/expression.hpp"

namespace velmora {

/// The factors of `expression * variable`, ascending, if the expression is a monomial without offset and
/// none of them repeats: a repeat might reduce.
std::optional<std::array<VarId, 3>> distinct_factors(const Expression& expression, VarId variable);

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

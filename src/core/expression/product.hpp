// Products. Repeated Binary and Spin factors are reduced as they arise, and the result is pruned. The order
// in which partial products are added is fixed, since it decides the last bits of each coefficient.
#pragma once

#include "core/expression/expression.hpp"

namespace velmora {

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

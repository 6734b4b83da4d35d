// Rebuilding an expression around chosen variables.
#pragma once

#include <utility>

#include "core/expression/expression.hpp"

namespace velmora {

/// Replaces one variable by an expression, in as many expressions as need it.
class Substitution {
  public:
    static std::expected<Substitution, DifferentEnvsErr> of(const VarRef& target, Expression replacement);

    /// False when the replacement itself holds the target.
    bool eliminates_target() const { return eliminates_target_; }

    /// The result is built term by term, so zero linear and quadratic terms and bare marks do not survive.
    std::expected<Expression, DifferentEnvsErr> apply(const Expression& expression) const;

  private:
    Substitution(VarId target, Expression replacement);

    void add_replaced(Expression& result, const Expression& replacement, std::span<const VarId> factors,
                      double coefficient) const;

    VarId target_;
    Expression replacement_;
    bool eliminates_target_;
};

std::expected<Expression, DifferentEnvsErr> substitute_variable(const Expression& expression,
                                                                const VarRef& target, Expression replacement);

/// The terms that hold one of `variables`, and the rest with the offset. Zero terms go to neither.
std::expected<std::pair<Expression, Expression>, DifferentEnvsErr> separate_expression(
    const Expression& expression, std::span<const VarRef> variables);

}  // namespace velmora

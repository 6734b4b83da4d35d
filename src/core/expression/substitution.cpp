#include "core/expression/substitution.hpp"

#include <algorithm>

#include "core/expression/arithmetic.hpp"
#include "core/expression/product.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

void add_term(Expression& expression, std::span<const VarId> factors, double coefficient) {
    if (factors.size() == 1) return add_linear_term(expression, factors[0], coefficient);
    if (factors.size() == 2) return add_quadratic_term(expression, factors[0], factors[1], coefficient);
    add_product_term(expression, Factors(factors.begin(), factors.end()), coefficient);
}

/// A replacement in which the target cancels (`x + y - x`) still brings its mark and zero terms along.
void erase_variable(Expression& expression, VarId variable) {
    if (!expression.terms->is_active(variable)) return;
    Terms& terms = expression.terms.edit();
    std::erase(terms.active, variable);
    std::erase_if(terms.linear, [&](const LinearTerm& term) { return term.variable == variable; });
    std::erase_if(terms.quadratic,
                  [&](const QuadraticTerm& term) { return term.u == variable || term.v == variable; });
    std::erase_if(terms.higher_order, [&](const HigherOrderTerm& term) {
        return std::ranges::binary_search(term.factors, variable);
    });
}

}  // namespace

Substitution::Substitution(VarId target, Expression replacement)
    : target_(target),
      replacement_(std::move(replacement)),
      eliminates_target_(!expression_contains_variable(replacement_, target)) {}

std::expected<Substitution, DifferentEnvsErr> Substitution::of(const VarRef& target, Expression replacement) {
    if (target.environment != replacement.environment) return std::unexpected(DifferentEnvsErr{});
    return Substitution(target.id, std::move(replacement));
}

/// Everything here is of the replacement's environment, so no operation can fail, and of the result's era,
/// so none looks at the marks.
void Substitution::add_replaced(Expression& result, const Expression& replacement,
                                std::span<const VarId> factors, double coefficient) const {
    const auto times = [&](const Expression& product, VarId factor) {
        return factor == target_ ? *mul_expression_expression(product, replacement)
                                 : *mul_expression_variable(product, marked_variable(product, factor));
    };
    // The coefficient enters a higher-order product first and any other last, which shows in the rounding.
    Expression product{result.environment, coefficient, {}, result.era};
    if (factors.size() > 2) {
        for (const VarId factor : factors) product = times(product, factor);
    } else {
        product =
            factors.size() == 1 ? replacement : times(replacement, factors[factors[0] == target_ ? 1 : 0]);
        mul_assign_scalar(product, coefficient);
    }
    add_assign_expression(result, product).value();
}

std::expected<Expression, DifferentEnvsErr> Substitution::apply(const Expression& expression) const {
    if (expression.environment != replacement_.environment) return std::unexpected(DifferentEnvsErr{});
    Expression result{
        expression.environment, 0.0 + expression.offset, {}, joint_era(expression, replacement_)};
    // The joint era is right for the replacement's marks as well, or earlier than its own, which is safe.
    Expression replacement = replacement_;
    replacement.era = result.era;
    expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
        if (std::ranges::binary_search(factors, target_))
            return add_replaced(result, replacement, factors, coefficient);
        add_term(result, factors, coefficient);
    });
    if (eliminates_target_) erase_variable(result, target_);
    return result;
}

std::expected<Expression, DifferentEnvsErr> substitute_variable(const Expression& expression,
                                                                const VarRef& target,
                                                                Expression replacement) {
    return TRY(Substitution::of(target, std::move(replacement))).apply(expression);
}

std::expected<std::pair<Expression, Expression>, DifferentEnvsErr> separate_expression(
    const Expression& expression, std::span<const VarRef> variables) {
    std::vector<VarId> chosen;
    for (const VarRef& variable : variables) {
        if (variable.environment != expression.environment) return std::unexpected(DifferentEnvsErr{});
        chosen.push_back(variable.id);
    }
    std::ranges::sort(chosen);
    const auto is_chosen = [&](VarId variable) { return std::ranges::binary_search(chosen, variable); };

    Expression holding{expression.environment, 0.0, {}, expression.era};
    Expression rest{expression.environment, expression.offset, {}, expression.era};
    expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
        if (coefficient != 0.0)
            add_term(std::ranges::any_of(factors, is_chosen) ? holding : rest, factors, coefficient);
    });
    return std::pair(std::move(holding), std::move(rest));
}

}  // namespace velmora

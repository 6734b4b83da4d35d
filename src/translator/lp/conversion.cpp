#include "translator/lp/conversion.hpp"

#include <cmath>

#include "core/expression/arithmetic.hpp"
#include "core/expression/product.hpp"
#include "translator/lp/keywords.hpp"

namespace velmora {
namespace {

using enum ExprNode::Kind;

constexpr int max_exponent = 1000;

LpResult<VarId> lp_get_or_create_variable(const LpContext& context, std::string_view name) {
    if (const auto known = lock_or_panic(context.environment)->variables_lookup.find(name)) return *known;
    return lp_create_variable(context, name, Vtype::Real, std::nullopt);
}

/// The offset counts as a term of one factor.
struct Size {
    std::size_t terms = 1;
    std::size_t factors = 1;
};

Size size_of(const Expression& expression) {
    if (const Monomial* monomial = expression.terms.monomial()) return {2, 1U + monomial->degree};
    const Terms& terms = *expression.terms;
    Size size;
    size.terms += terms.linear.size() + terms.quadratic.size() + terms.higher_order.size();
    size.factors += terms.linear.size() + 2 * terms.quadratic.size();
    for (const HigherOrderTerm& term : terms.higher_order) size.factors += term.factors.size();
    return size;
}

const Monomial* as_monomial(const Expression& expression) {
    return expression.offset == 0.0 ? expression.terms.monomial() : nullptr;
}

/// "2 x" and "2 x * y" are nearly every product of a file, and need no allocation.
Expression multiply(const Expression& left, Expression right) {
    if (const Monomial* factor = as_monomial(right);
        factor && factor->degree == 1 && factor->coefficient == 1.0) {
        if (as_monomial(left)) return *mul_expression_variable(left, {left.environment, factor->slots[0]});
        if (left.offset != 0.0 && left.is_constant())
            return mul_expression_scalar(std::move(right), left.offset);
    }
    return *mul_expression_expression(left, right);
}

/// Walks a tree with a stack of the values of its subtrees.
class Converter {
  public:
    explicit Converter(LpContext& context) : context_(context) {}

    LpResult<Expression> convert(const ExprTree& tree) {
        for (const ExprNode& node : tree) TRY(visit(node));
        return pop();
    }

  private:
    LpResult<void> visit(const ExprNode& node) {
        if (node.kind == Num) {
            values_.push_back({context_.environment, node.number});
        } else if (node.kind == Var) {
            const VarId variable = TRY(lp_get_or_create_variable(context_, node.name));
            values_.emplace_back(context_.environment).terms.add_linear(variable, 1.0);
        } else if (node.kind == Neg) {
            TRY(spend(size_of(values_.back()).factors));
            mul_assign_scalar(values_.back(), -1.0);
        } else if (node.kind == Pow) {
            return raise((&node)[-2], (&node)[-1]);
        } else {
            return combine(node.kind);
        }
        return {};
    }

    /// A sum must not look at its left operand, which would sort it after every term.
    LpResult<void> combine(ExprNode::Kind kind) {
        Expression right = pop();
        Expression& left = values_.back();
        const Size b = size_of(right);
        if (kind != Mul) {
            TRY(spend(b.factors));
            return as_lp_result(kind == Add ? add_assign_expression(left, right)
                                            : subtract_assign(left, std::move(right)));
        }
        const Size a = size_of(left);
        TRY(spend(a.terms * b.factors + b.terms * a.factors));
        left = multiply(left, std::move(right));
        return {};
    }

    /// `base` and `exponent` are the two nodes before the power, so if both are leaves they are its children.
    LpResult<void> raise(const ExprNode& base, const ExprNode& exponent) {
        if (base.kind != Var || exponent.kind != Num)
            return lp_error("Pow is only supported for Variable ^ Number");
        const double count = pop().offset;
        if (count < 1 || count > max_exponent || count != std::trunc(count)) {
            return lp_error("an exponent must be a whole number from 1 to ", max_exponent, ", is ", count);
        }
        Factors factors(static_cast<std::size_t>(count), pop().terms.monomial()->slots[0]);
        TRY(spend(factors.size()));
        add_product_term(values_.emplace_back(context_.environment), std::move(factors), 1.0);
        return {};
    }

    Expression pop() {
        Expression top = std::move(values_.back());
        values_.pop_back();
        return top;
    }

    LpResult<void> spend(std::size_t work) {
        if (work > context_.work_left) return lp_error("expression expands to too many terms");
        context_.work_left -= work;
        return {};
    }

    LpContext& context_;
    boost::container::small_vector<Expression, 4> values_;
};

bool is_finite(const Expression& expression) {
    bool finite = std::isfinite(expression.offset);
    expression.terms->for_each(
        [&](auto, double coefficient) { finite = finite && std::isfinite(coefficient); });
    return finite;
}

}  // namespace

LpResult<VarId> lp_create_variable(const LpContext& context, std::string_view name, Vtype vtype,
                                   const std::optional<LazyBounds>& bounds) {
    if (!context.allows_keyword_names) TRY(lp_check_variable_name(name));
    return TRY(as_lp_result(create_variable(context.environment, name, vtype, bounds))).id;
}

LpResult<Expression> exprtree_to_expression(const ExprTree& tree, LpContext& context) {
    Expression sum{context.environment};
    TRY(as_lp_result(add_assign_expression(sum, TRY(Converter(context).convert(tree)))));
    if (!is_finite(sum)) return lp_error("a coefficient is not finite");
    return sum;
}

}  // namespace velmora

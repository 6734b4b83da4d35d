#include "translator/lp/conversion.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "core/expression/arithmetic.hpp"
#include "core/expression/product.hpp"
#include "translator/lp/keywords.hpp"
#include "utils/grow.hpp"

namespace velmora {
namespace {

using enum ExprNode::Kind;

constexpr int max_exponent = 1000;

/// A live slot that holds the name is the one that the index would give, as live names are distinct.
std::optional<VarId> find_variable_slot(const EnvironmentRecord& record, std::size_t guess,
                                        std::string_view name) {
    if (guess < record.variables.size()) {
        const Variable& variable = record.variables[guess];
        if (variable.is_live() && variable.name == name) return static_cast<VarId>(guess);
    }
    return record.find_live(name);
}

LpResult<VarId> lp_get_or_create_variable(LpContext& context, std::string_view name) {
    const auto known = find_variable_slot(*lock_or_panic(context.environment), context.next_slot, name);
    const VarId variable = known ? *known : TRY(lp_create_variable(context, name, Vtype::Real, std::nullopt));
    context.next_slot = std::size_t{variable} + 1;
    return variable;
}

/// The slots of the names of some nodes that the environment holds, in their order, into `slots`; absent for
/// the others. With a large index each lookup misses the cache, so none waits for another: the index entries
/// of the names a few places on are fetched meanwhile, and the slot that an entry gives is fetched too, and
/// read to compare its name a few names later. The slot `guess` and those after the last one found are
/// tried first while such guesses hold; once one fails, as names come in no order, the index is used.
void find_known_names(std::span<const ExprNode> nodes, const EnvironmentRecord& record, std::size_t guess,
                      std::vector<std::optional<VarId>>& slots) {
    constexpr std::size_t lookahead = 16;
    constexpr std::size_t compare_lag = 8;
    const auto is_name = [](const ExprNode& node) { return node.kind() == Var; };
    slots.clear();
    const std::vector<Variable>& variables = record.variables;
    auto ahead = nodes.begin();
    const auto fetch_next = [&] {
        ahead = std::find_if(ahead, nodes.end(), is_name);
        if (ahead != nodes.end()) record.variables_lookup.prefetch((ahead++)->name());
    };
    // A candidate's slot may hold another name with the same hash bits.
    auto behind = nodes.begin();
    std::size_t compared = 0;
    const auto compare_next = [&] {
        behind = std::find_if(behind, nodes.end(), is_name);
        std::optional<VarId>& slot = slots[compared++];
        if (slot && variables[*slot].name != behind->name()) slot = record.find_live(behind->name());
        ++behind;
    };
    bool guessing = true;
    for (auto node = nodes.begin(); node != nodes.end(); ++node) {
        if (node->kind() != Var) continue;
        if (slots.size() == compared + compare_lag) compare_next();
        if (guessing && guess < variables.size() && variables[guess].is_live() &&
            variables[guess].name == node->name()) {
            slots.emplace_back(static_cast<VarId>(guess++));
            continue;
        }
        if (std::exchange(guessing, false)) {
            ahead = node;
            for (std::size_t i = 0; i < lookahead; ++i) fetch_next();
        }
        fetch_next();
        const auto slot = slots.emplace_back(record.variables_lookup.find_candidate(node->name()));
        if (slot) __builtin_prefetch(variables.data() + *slot);
    }
    while (compared < slots.size()) compare_next();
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

/// "2 x * y" needs no allocation this way.
Expression multiply(const Expression& left, const Expression& right) {
    const Monomial* factor = right.terms.monomial();
    if (left.terms.monomial() && left.offset == 0.0 && right.offset == 0.0 && factor && factor->degree == 1 &&
        factor->coefficient == 1.0) {
        return *mul_expression_variable(left, marked_variable(right, factor->slots[0]));
    }
    return *mul_expression_expression(left, right);
}

bool opens_with(std::span<const ExprNode> nodes, std::initializer_list<ExprNode::Kind> kinds) {
    return nodes.size() >= kinds.size() &&
           std::ranges::equal(nodes.first(kinds.size()), kinds, {},
                              [](const ExprNode& node) { return node.kind(); });
}

/// Added to zero, which drops the marks and the quadratic rows that have no term.
Expression without_leftovers(Expression expression) {
    const Terms& terms = *expression.terms;
    if (!expression.terms.has_quadratic() && terms.active.size() == terms.linear.size()) {
        expression.offset += 0.0;
        return expression;
    }
    Expression sum{expression.environment, 0.0, {}, expression.era};
    std::ignore = add_assign_expression(sum, expression);
    return sum;
}

bool is_finite(const Expression& expression) {
    bool finite = std::isfinite(expression.offset);
    expression.terms->for_each(
        [&](auto, double coefficient) { finite = finite && std::isfinite(coefficient); });
    return finite;
}

}  // namespace

/// Walks each tree with a stack of the values of its subtrees.
class LpConverter::Walk {
  public:
    Walk(LpContext& context, std::span<const ExprNode> trees)
        : context_(context),
          era_(lock_or_panic(context.environment)->era),
          unconverted_(trees),
          unread_(trees),
          known_(context.scratch.slots),
          run_(context.scratch.run) {
        known_.clear();
        run_.clear();
    }

    LpResult<Expression> next(std::size_t size) {
        const auto nodes = unconverted_.first(size);
        unconverted_ = unconverted_.subspan(size);
        return convert(nodes);
    }

    LpResult<std::size_t> take_part(std::span<const ExprNode> nodes, std::size_t nodes_to_come) {
        start_part(nodes, nodes_to_come);
        auto rest = nodes;
        while (rest.size() >= longest_step) rest = rest.subspan(TRY(step(rest)));
        return nodes.size() - rest.size();
    }

    LpResult<Expression> finish(std::span<const ExprNode> nodes) {
        start_part(nodes, 0);
        return convert(nodes);
    }

  private:
    /// How many nodes a step looks at, at most.
    static constexpr std::size_t longest_step = 4;

    /// The names found ahead belong to the nodes of the last part, so those of the new one are found anew.
    void start_part(std::span<const ExprNode> nodes, std::size_t nodes_to_come) {
        unread_ = nodes;
        known_.clear();
        next_known_ = 0;
        nodes_to_come_ = nodes_to_come;
    }

    LpResult<Expression> convert(std::span<const ExprNode> nodes) {
        while (!nodes.empty()) nodes = nodes.subspan(TRY(step(nodes)));
        close_run();
        Expression sum = without_leftovers(pop());
        if (!is_finite(sum)) return lp_error("a coefficient is not finite");
        return sum;
    }

    /// Evaluates the first few nodes and says how many.
    LpResult<std::size_t> step(std::span<const ExprNode> nodes) {
        if (opens_with(nodes, {Num, Var, Mul})) return linear_term(nodes);
        close_run();
        if (opens_with(nodes, {Var, Num, Pow})) {
            TRY(push_power(nodes[0].name(), nodes[1].number()));
            return 3;
        }
        const ExprNode& node = nodes.front();
        if (node.kind() == Pow) return lp_error("Pow is only supported for Variable ^ Number");
        if (node.kind() == Num) {
            values_.push_back({context_.environment, node.number(), {}, era_});
        } else if (node.kind() == Var) {
            TRY(push_power(node.name(), 1));
        } else if (node.kind() == Neg) {
            TRY(spend(size_of(values_.back()).factors));
            mul_assign_scalar(values_.back(), -1.0);
        } else {
            TRY(combine(node.kind()));
        }
        return 1;
    }

    /// "+ 2 x" is most of a file, and goes straight into its sum.
    LpResult<std::size_t> linear_term(std::span<const ExprNode> nodes) {
        const double coefficient = nodes[0].number();
        const VarId variable = TRY(variable_named(nodes[1].name()));
        const auto next = nodes.size() > 3 ? nodes[3].kind() : Num;
        if (coefficient == 0.0 || (next != Add && next != Sub)) {
            close_run();
            Expression& value = values_.emplace_back(context_.environment, 0.0, TermStore(), era_);
            if (coefficient == 0.0) {
                add_linear_term(value, variable, coefficient);
            } else {
                run_.push_back({variable, coefficient});
                is_run_open_ = true;
            }
            return 3;
        }
        add_to_sum(variable, next == Add ? coefficient : -coefficient, nodes.size() + nodes_to_come_);
        return 4;
    }

    /// The first terms of a sum wait in `run_`, to be sorted at once into arrays of their own size: a short
    /// left side then makes no log of additions, which it would keep as long as the model. A long sum takes
    /// them one by one as they come, with room for as many as the `nodes_left` of its tree could be.
    void add_to_sum(VarId variable, double coefficient, std::size_t nodes_left) {
        if (!is_run_open_) return values_.back().terms.add_linear(variable, coefficient);
        run_.push_back({variable, coefficient});
        if (run_.size() < longest_run) return;
        TermStore& sum = values_.back().terms;
        for (const auto& [each, its_coefficient] : run_) sum.add_linear(each, its_coefficient);
        sum.reserve_linear(nodes_left / nodes_per_term);
        run_.clear();
        is_run_open_ = false;
    }

    /// Adds the waiting terms, to the blank store of the sum on top, as `add_linear` of each in turn would.
    void close_run() {
        if (!std::exchange(is_run_open_, false)) return;
        values_.back().terms.add_linear_terms(run_);
        run_.clear();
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
        left = multiply(left, right);
        return {};
    }

    LpResult<void> push_power(std::string_view name, double exponent) {
        if (exponent < 1 || exponent > max_exponent || exponent != std::trunc(exponent)) {
            return lp_error("an exponent must be a whole number from 1 to ", max_exponent, ", is ", exponent);
        }
        Factors factors(static_cast<std::size_t>(exponent), TRY(variable_named(name)));
        TRY(spend(factors.size()));
        add_product_term(values_.emplace_back(context_.environment, 0.0, TermStore(), era_),
                         std::move(factors), 1.0);
        return {};
    }

    /// The variable of the next name of the tree. One that the environment lacked may have been created
    /// by an earlier name since.
    LpResult<VarId> variable_named(std::string_view name) {
        if (next_known_ == known_.size()) find_next_names();
        if (const auto known = known_[next_known_++]) {
            context_.next_slot = std::size_t{*known} + 1;
            return *known;
        }
        return lp_get_or_create_variable(context_, name);
    }

    /// The names are found some thousands at a time, and their nodes are converted next, while the cache
    /// still holds them: a long objective's tree does not fit in it.
    void find_next_names() {
        constexpr std::size_t batch = 4096;
        auto end = unread_.begin();
        for (std::size_t names = 0; end != unread_.end() && names < batch; ++end) names += end->kind() == Var;
        const auto nodes = unread_.first(static_cast<std::size_t>(end - unread_.begin()));
        unread_ = unread_.subspan(nodes.size());
        find_known_names(nodes, *lock_or_panic(context_.environment), context_.next_slot, known_);
        next_known_ = 0;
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

    static constexpr std::size_t longest_run = 1024;
    static constexpr std::size_t nodes_per_term = 4;  ///< "2 x * +"

    LpContext& context_;
    Era era_;  ///< Reading removes no variable, so a slot found stays that of its name.
    std::span<const ExprNode> unconverted_;     ///< The nodes of the trees after the last one converted.
    std::span<const ExprNode> unread_;          ///< The nodes whose names are yet to be found.
    std::vector<std::optional<VarId>>& known_;  ///< Those found last, in the order of the nodes.
    std::size_t next_known_ = 0;
    std::size_t nodes_to_come_ = 0;  ///< After the part of the tree at hand, when its nodes come in parts.
    std::vector<LinearTerm>& run_;
    bool is_run_open_ = false;  ///< Whether `run_` belongs to the sum on top, which holds nothing else yet.
    boost::container::small_vector<Expression, 4> values_;
};

LpResult<VarId> lp_create_variable(const LpContext& context, std::string_view name, Vtype vtype,
                                   const std::optional<LazyBounds>& bounds) {
    if (!context.allows_keyword_names) TRY(lp_check_variable_name(name));
    return TRY(as_lp_result(create_variable(context.environment, name, vtype, bounds))).id;
}

LpConverter::LpConverter(LpContext& context, std::span<const ExprNode> trees)
    : walk_(std::make_unique<Walk>(context, trees)) {}

LpConverter::~LpConverter() = default;

LpResult<Expression> LpConverter::next(std::size_t size) { return walk_->next(size); }

LpResult<std::size_t> LpConverter::take_part(std::span<const ExprNode> nodes, std::size_t nodes_to_come) {
    return walk_->take_part(nodes, nodes_to_come);
}

LpResult<Expression> LpConverter::finish(std::span<const ExprNode> nodes) { return walk_->finish(nodes); }

}  // namespace velmora

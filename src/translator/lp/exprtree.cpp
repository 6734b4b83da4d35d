#include "translator/lp/exprtree.hpp"

#include <algorithm>
#include <array>
#include <boost/container/small_vector.hpp>
#include <utility>

#include "translator/lp/tokens.hpp"
#include "utils/grow.hpp"

namespace velmora {
namespace {

constexpr std::size_t max_nesting = 1000;

enum class LpOperator : std::uint8_t { Add, Sub, Mul, Pow, UMinus, LParen };

/// A shunting yard. The values on its stack are the last subtrees of the tree, so their number is all it
/// keeps. It reads the tokens as they come, and keeps its first error until the text has none of its own,
/// which comes first.
class Parser final : public LpTokenSink {
  public:
    /// Most texts have fewer nodes than half their bytes. A sink takes them once there are `window`.
    Parser(std::size_t text_size, ExprTree& tree, ExprNodeSink* sink = nullptr,
           std::size_t window = std::size_t(-1))
        : tree_(tree), sink_(sink), window_(window) {
        reserve_more(tree_, std::min(text_size / 2, window));
    }

    void take(const LpToken& token) override {
        if (!error_) return;
        if (auto read = this->read(token); !read) {
            error_ = std::move(read);
        } else if (tree_.size() >= window_) {
            sink_->take_nodes(tree_);
        }
    }

    /// Values that follow each other are multiplied, so no more than one can be left.
    LpResult<void> finish() {
        TRY(std::move(error_));
        TRY(apply_from(LpOperator::Add));
        if (!operators_.empty()) return lp_error("unmatched '('");
        if (values_ == 0) return lp_error("empty expression");
        return {};
    }

  private:
    using Node = ExprNode::Kind;

    LpResult<void> read(const LpToken& token) {
        using enum LpToken::Kind;
        const bool is_leaf = token.kind == Number || token.kind == Var;
        const bool follows_value = std::exchange(follows_value_, is_leaf || token.kind == RParen);
        if (follows_value && (is_leaf || token.kind == LParen)) TRY(push_binary(LpOperator::Mul));
        switch (token.kind) {
            case Number:
            case Var:
                tree_.push_back(token.kind == Var ? ExprNode(token.name) : ExprNode(token.number));
                ++values_;
                return {};
            case Plus:
                return follows_value ? push_binary(LpOperator::Add) : LpResult<void>();
            case Minus:
                return follows_value ? push_binary(LpOperator::Sub) : push(LpOperator::UMinus);
            case Star:
                return push_binary(LpOperator::Mul);
            case Caret:
                return push(LpOperator::Pow);
            case LParen:
                if (++nesting_ > max_nesting)
                    return lp_error("more than ", max_nesting, " nested parentheses");
                return push(LpOperator::LParen);
            case RParen:
                return close_parenthesis();
        }
        std::unreachable();
    }

    LpResult<void> push(LpOperator entry) {
        operators_.push_back(entry);
        return {};
    }

    LpResult<void> push_binary(LpOperator entry) {
        TRY(apply_from(entry == LpOperator::Mul ? LpOperator::Mul : LpOperator::Add));
        return push(entry);
    }

    LpResult<void> close_parenthesis() {
        TRY(apply_from(LpOperator::Add));
        if (operators_.empty()) return lp_error("unmatched ')'");
        operators_.pop_back();
        --nesting_;
        return {};
    }

    /// Applies the pending operators that bind at least as tightly as `loosest`, back to the last "(".
    LpResult<void> apply_from(LpOperator loosest) {
        while (!operators_.empty() && operators_.back() >= loosest &&
               operators_.back() != LpOperator::LParen) {
            TRY(apply_top());
        }
        return {};
    }

    LpResult<void> apply_top() {
        static constexpr std::array nodes{Node::Add, Node::Sub, Node::Mul, Node::Pow, Node::Neg};
        static constexpr std::array<std::string_view, 4> names{"Add", "Sub", "Mul", "Pow"};
        const LpOperator top = operators_.back();
        operators_.pop_back();
        if (top == LpOperator::UMinus) {
            if (values_ == 0) return lp_error("unary minus: missing operand");
        } else {
            if (values_ < 2) {
                return lp_error("operator ", names[std::to_underlying(top)], ": missing ",
                                values_ == 0 ? "right" : "left", " operand");
            }
            --values_;
        }
        tree_.push_back({nodes[std::to_underlying(top)]});
        return {};
    }

    ExprTree& tree_;
    ExprNodeSink* sink_;
    std::size_t window_;
    boost::container::small_vector<LpOperator, 16> operators_;
    std::size_t values_ = 0;
    std::size_t nesting_ = 0;
    bool follows_value_ = false;
    LpResult<void> error_;
};

LpResult<void> parse(std::string_view text, Parser& parser) {
    TRY(lp_tokenize(text, parser));
    return parser.finish();
}

}  // namespace

LpResult<void> lp_parse_expression(std::string_view text, ExprTree& tree) {
    Parser parser(text.size(), tree);
    return parse(text, parser);
}

LpResult<void> lp_parse_expression(std::string_view text, ExprTree& tree, ExprNodeSink& sink,
                                   std::size_t window) {
    Parser parser(text.size(), tree, &sink, window);
    return parse(text, parser);
}

}  // namespace velmora

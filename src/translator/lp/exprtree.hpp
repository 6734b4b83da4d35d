#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/lp/result.hpp"

namespace velmora {

/// A node in 16 bytes, as a long objective has millions of them: a number, a name, which points into the
/// text, or an operator.
class ExprNode {
  public:
    enum class Kind : std::uint8_t { Num, Var, Neg, Add, Sub, Mul, Pow };

    ExprNode(Kind kind)
        : kind_and_length_(std::to_underlying(kind)) {}  // NOLINT(google-explicit-constructor)
    explicit ExprNode(double number) : ExprNode(Kind::Num) { value_.number = number; }
    explicit ExprNode(std::string_view name)
        : kind_and_length_(name.size() << 8 | std::to_underlying(Kind::Var)) {
        value_.name = name.data();
    }

    Kind kind() const { return static_cast<Kind>(kind_and_length_ & 0xFF); }
    double number() const { return kind() == Kind::Num ? value_.number : 0.0; }
    std::string_view name() const {
        return kind() == Kind::Var ? std::string_view(value_.name, kind_and_length_ >> 8)
                                   : std::string_view();
    }

  private:
    union {
        double number = 0.0;
        const char* name;
    } value_;
    std::uint64_t kind_and_length_;  ///< The kind in the lowest byte, and a name's length above it.
};
static_assert(sizeof(ExprNode) == 16);

/// The nodes of a tree, each after its children. Being flat, it is built, walked and freed without recursion.
using ExprTree = std::vector<ExprNode>;

/// From loose to tight: "+" and "-", products with or without "*", a sign, "^". The nodes are appended to
/// `tree`, which holds an unknown part of them after an error.
LpResult<void> lp_parse_expression(std::string_view text, ExprTree& tree);

/// Takes the nodes of a tree while it is parsed.
class ExprNodeSink {
  public:
    /// `tree` holds the nodes that have come since the sink last took some, in their order. The sink takes
    /// some of the first, if any, and erases them.
    virtual void take_nodes(ExprTree& tree) = 0;

  protected:
    ~ExprNodeSink() = default;
};

/// `lp_parse_expression` for a text whose tree need not be held whole: whenever `tree` has grown to `window`
/// nodes, `sink` takes some. The nodes that it leaves stay in `tree` after the last token.
LpResult<void> lp_parse_expression(std::string_view text, ExprTree& tree, ExprNodeSink& sink,
                                   std::size_t window);

}  // namespace velmora

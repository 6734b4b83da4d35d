#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "translator/lp/result.hpp"

namespace velmora {

struct ExprNode {
    enum class Kind : std::uint8_t { Num, Var, Neg, Add, Sub, Mul, Pow };

    Kind kind;
    double number = 0.0;
    std::string_view name;  ///< Points into the text.
};

/// The nodes of a tree, each after its children. Being flat, it is built, walked and freed without recursion.
using ExprTree = std::vector<ExprNode>;

/// From loose to tight: "+" and "-", products with or without "*", a sign, "^".
LpResult<ExprTree> lp_parse_expression(std::string_view text);

}  // namespace velmora

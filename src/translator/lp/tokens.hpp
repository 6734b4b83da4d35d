#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "translator/lp/result.hpp"

namespace velmora {

struct LpToken {
    enum class Kind : std::uint8_t { Number, Var, Plus, Minus, Star, Caret, LParen, RParen };

    Kind kind;
    double number = 0.0;
    std::string_view name;  ///< Points into the text.
};

/// The tokens of an objective or a left side. "[ a ]" gives those of "( a )", and "[ a ] / 2" those of
/// "( 0.5 * ( a ) )".
LpResult<std::vector<LpToken>> lp_tokenize(std::string_view text);

}  // namespace velmora

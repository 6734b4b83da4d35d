#pragma once

#include <cstdint>
#include <string_view>

#include "translator/lp/result.hpp"

namespace velmora {

struct LpToken {
    enum class Kind : std::uint8_t { Number, Var, Plus, Minus, Star, Caret, LParen, RParen };

    Kind kind;
    double number = 0.0;
    std::string_view name;  ///< Points into the text.
};

/// Takes the tokens of a text as they come, so that a long objective needs no array of them.
class LpTokenSink {
  public:
    virtual void take(const LpToken& token) = 0;

  protected:
    ~LpTokenSink() = default;
};

/// The tokens of an objective or a left side, in order, unless the text has an error. "[ a ]" gives those
/// of "( a )", and "[ a ] / 2" those of "( 0.5 * ( a ) )".
LpResult<void> lp_tokenize(std::string_view text, LpTokenSink& sink);

}  // namespace velmora

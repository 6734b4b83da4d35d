#include "translator/lp/tokens.hpp"

#include <optional>

#include "core/variable/variable.hpp"
#include "translator/lp/numbers.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

using enum LpToken::Kind;

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

/// Letters outside ASCII belong to a name, so that it is the naming rule that refuses them.
std::size_t name_length(std::string_view text) {
    if (is_ascii(text.front()) ? !is_name_start(text.front()) : !starts_with_alphabetic(text)) return 0;
    std::size_t length = 0;
    while (length < text.size()) {
        const char c = text[length];
        if (is_name_character(c)) {
            ++length;
        } else if (!is_ascii(c) && starts_with_alphanumeric(text.substr(length))) {
            length += first_character(text.substr(length)).size();
        } else {
            break;
        }
    }
    return length;
}

std::optional<LpToken::Kind> symbol_kind(char c) {
    switch (c) {
        case '+':
            return Plus;
        case '-':
            return Minus;
        case '*':
            return Star;
        case '^':
            return Caret;
        case '(':
            return LParen;
        case ')':
        case ']':
            return RParen;
        default:
            return std::nullopt;
    }
}

auto unexpected_character(std::string_view text) {
    return lp_error("Unexpected character: ", first_character(text));
}

/// What follows "/ 2", if `text` opens with that.
std::optional<std::string_view> after_halving(std::string_view text) {
    text = trim_start(text);
    if (!text.starts_with('/')) return std::nullopt;
    text = trim_start(text.substr(1));
    const std::size_t length = lp_number_length(text);
    if (lp_parse_number(text.substr(0, length)) != 2.0) return std::nullopt;
    return text.substr(length);
}

/// Takes one token other than "[" off `text`.
LpResult<void> take_token(std::string_view& text, LpTokenSink& tokens) {
    if (const auto kind = symbol_kind(text.front())) {
        tokens.take({*kind});
        text.remove_prefix(1);
    } else if (const std::size_t length = name_length(text)) {
        tokens.take({Var, 0.0, text.substr(0, length)});
        text.remove_prefix(length);
        // Elsewhere "x[1]", "x(1)" and "x.1" are names; they must not become products here.
        if (text.starts_with('[') || text.starts_with('(') || text.starts_with('.')) {
            return unexpected_character(text);
        }
    } else if (const std::size_t digits = lp_number_length(text)) {
        const auto number = lp_parse_number(text.substr(0, digits));
        if (!number) return lp_error("invalid number: ", text.substr(0, digits));
        tokens.take({Number, *number});
        text.remove_prefix(digits);
    } else {
        return unexpected_character(text);
    }
    return {};
}

/// Takes the tokens before the next "[" off `text`.
LpResult<void> take_plain_tokens(std::string_view& text, LpTokenSink& tokens) {
    while (!text.empty() && text.front() != '[') {
        if (text.front() == ' ' || text.front() == '\t') {
            text.remove_prefix(1);
        } else {
            TRY(take_token(text, tokens));
        }
    }
    return {};
}

/// Takes a bracket group off `text`. It ends at the first "]" or with the text, as do the groups inside it.
LpResult<void> take_group(std::string_view& text, LpTokenSink& tokens) {
    std::string_view group = text.substr(0, text.find(']'));
    text.remove_prefix(std::min(group.size() + 1, text.size()));
    std::size_t open = 0;
    if (const auto rest = after_halving(text)) {
        text = *rest;
        for (const LpToken& token : {LpToken{LParen}, LpToken{Number, 0.5}, LpToken{Star}})
            tokens.take(token);
        ++open;
    }
    for (; !group.empty(); ++open) {
        group.remove_prefix(1);
        tokens.take({LParen});
        TRY(take_plain_tokens(group, tokens));
    }
    for (; open != 0; --open) tokens.take({RParen});
    return {};
}

}  // namespace

LpResult<void> lp_tokenize(std::string_view text, LpTokenSink& tokens) {
    while (!text.empty())
        TRY(text.front() == '[' ? take_group(text, tokens) : take_plain_tokens(text, tokens));
    return {};
}

}  // namespace velmora

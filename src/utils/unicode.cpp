#include "utils/unicode.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "utils/text.hpp"
#include "utils/unicode_properties.hpp"

namespace velmora {
namespace {

struct Character {
    char32_t code;  ///< U+FFFD for an ill-formed sequence
    std::string_view bytes;
    bool well_formed;
};

bool is_trail(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80; }

/// The first character of `text`, which must not be empty. An ill-formed sequence is taken as far as some
/// well-formed one could begin with it, and at least its first byte.
Character decode_first(std::string_view text) {
    constexpr char32_t replacement = 0xFFFD;
    const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, text.substr(0, 1), true};
    // The number of trail bytes, and the range of the first, which leaves out overlong forms, surrogates and
    // values above U+10FFFF.
    std::size_t trails = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trails = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trails = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trails = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {replacement, text.substr(0, 1), false};
    }
    char32_t code = lead & (0x3FU >> trails);
    for (std::size_t length = 1; length <= trails; ++length) {
        if (length == text.size() || byte(length) < low || byte(length) > high)
            return {replacement, text.substr(0, length), false};
        code = code << 6 | (byte(length) & 0x3FU);
        low = 0x80;
        high = 0xBF;
    }
    return {code, text.substr(0, trails + 1), true};
}

bool starts_with_white_space(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) return byte == ' ' || (byte >= '\t' && byte <= '\r');
    return has_property(decode_first(text).code, UnicodeProperty::white_space);
}

bool needs_code_escape(char32_t code) {
    if (code >= ' ' && code <= '~') return false;
    return has_property(code, UnicodeProperty::other_or_separator) ||
           has_property(code, UnicodeProperty::grapheme_extend);
}

std::string_view short_escape(char32_t code) {
    switch (code) {
        case '"':
            return R"(\")";
        case '\\':
            return R"(\\)";
        case '\t':
            return R"(\t)";
        case '\r':
            return R"(\r)";
        case '\n':
            return R"(\n)";
        case '\0':
            return R"(\0)";
        default:
            return {};
    }
}

std::size_t character_width(char32_t code) {
    if (has_property(code, UnicodeProperty::zero_width)) return 0;
    return has_property(code, UnicodeProperty::wide) ? 2 : 1;
}

/// Whether `code` continues the emoji that begins with `base` and so far ends with `previous`.
bool continues_emoji(char32_t base, char32_t previous, char32_t code) {
    constexpr char32_t joiner = 0x200D;
    constexpr char32_t emoji_selector = 0xFE0F;
    if (code != emoji_selector && previous != joiner &&
        !has_property(code, UnicodeProperty::emoji_modifier)) {
        return false;
    }
    return has_property(base, UnicodeProperty::emoji) &&
           (previous != joiner || has_property(code, UnicodeProperty::extended_pictographic));
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const Character first = decode_first(text);
        if (!first.well_formed) return false;
        text.remove_prefix(first.bytes.size());
    }
    return true;
}

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    std::size_t before_base = 0;
    char32_t base = 0;
    for (char32_t previous = 0; !text.empty();) {
        const auto [code, bytes, _] = decode_first(text);
        text.remove_prefix(bytes.size());
        if (continues_emoji(base, previous, code)) {
            width = before_base + 2;
        } else if (const std::size_t own = character_width(code); own != 0) {
            base = code;
            before_base = std::exchange(width, width + own);
        }
        previous = code;
    }
    return width;
}

std::string_view first_character(std::string_view text) { return decode_first(text).bytes; }

std::size_t character_count(std::string_view text) {
    return std::ranges::count_if(text, [](char byte) { return !is_trail(byte); });
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t length = 0;
    for (; count != 0 && length < text.size(); --count) length += first_character(text.substr(length)).size();
    return text.substr(0, length);
}

bool starts_with_alphabetic(std::string_view text) {
    return has_property(decode_first(text).code, UnicodeProperty::alphabetic);
}

bool starts_with_alphanumeric(std::string_view text) {
    return starts_with_alphabetic(text) || has_property(decode_first(text).code, UnicodeProperty::numeric);
}

std::string_view trim_start(std::string_view text) {
    while (!text.empty() && starts_with_white_space(text)) text.remove_prefix(first_character(text).size());
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_start(text);
    while (!text.empty()) {
        std::size_t last = text.size() - 1;
        while (last > 0 && is_trail(text[last])) --last;
        if (!starts_with_white_space(text.substr(last))) break;
        text = text.substr(0, last);
    }
    return text;
}

std::string_view first_word(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && !starts_with_white_space(text.substr(length))) ++length;
    return text.substr(0, length);
}

std::string debug_string_text(std::string_view text) {
    std::string quoted = "\"";
    while (!text.empty()) {
        const auto [code, bytes, _] = decode_first(text);
        text.remove_prefix(bytes.size());
        if (const std::string_view escape = short_escape(code); !escape.empty()) {
            quoted += escape;
        } else if (needs_code_escape(code)) {
            std::array<char, 8> digits{};
            const char* end = std::to_chars(digits.begin(), digits.end(), std::uint32_t{code}, 16).ptr;
            append(quoted, "\\u{", std::string_view(digits.data(), end), '}');
        } else {
            quoted += bytes;
        }
    }
    return quoted + '"';
}

}  // namespace velmora

#include "utils/unicode.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "utils/text.hpp"

namespace velmora {
namespace {

struct Character {
    UChar32 code;
    std::string_view bytes;
};

Character decode_first(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    std::int32_t length = 0;
    UChar32 code = 0;
    U8_NEXT_OR_FFFD(bytes, length, available, code);
    return {code, text.substr(0, length)};
}

bool starts_with_white_space(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) return byte == ' ' || (byte >= '\t' && byte <= '\r');
    return u_isUWhiteSpace(decode_first(text).code) != 0;
}

bool needs_code_escape(UChar32 code) {
    if (code >= ' ' && code <= '~') return false;
    return (U_GET_GC_MASK(code) & (U_GC_C_MASK | U_GC_Z_MASK)) != 0 ||
           u_hasBinaryProperty(code, UCHAR_GRAPHEME_EXTEND) != 0;
}

std::string_view short_escape(UChar32 code) {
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

std::size_t character_width(UChar32 code) {
    const auto syllable_part = u_getIntPropertyValue(code, UCHAR_HANGUL_SYLLABLE_TYPE);
    if (syllable_part == U_HST_VOWEL_JAMO || syllable_part == U_HST_TRAILING_JAMO ||
        u_hasBinaryProperty(code, UCHAR_GRAPHEME_EXTEND) ||
        u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) {
        return 0;
    }
    const auto width = u_getIntPropertyValue(code, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

/// Whether `code` continues the emoji that begins with `base` and so far ends with `previous`.
bool continues_emoji(UChar32 base, UChar32 previous, UChar32 code) {
    constexpr UChar32 joiner = 0x200D;
    constexpr UChar32 emoji_selector = 0xFE0F;
    if (code != emoji_selector && previous != joiner && !u_hasBinaryProperty(code, UCHAR_EMOJI_MODIFIER)) {
        return false;
    }
    return u_hasBinaryProperty(base, UCHAR_EMOJI) &&
           (previous != joiner || u_hasBinaryProperty(code, UCHAR_EXTENDED_PICTOGRAPHIC));
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    const auto* units = reinterpret_cast<const std::uint8_t*>(text.data());
    UChar32 code = 0;
    for (std::ptrdiff_t next = 0; next < std::ssize(text) && code >= 0;)
        U8_NEXT(units, next, std::ssize(text), code);
    return code >= 0;
}

std::size_t display_width(std::string_view text) {
    std::size_t width = 0;
    std::size_t before_base = 0;
    UChar32 base = 0;
    for (UChar32 previous = 0; !text.empty();) {
        const auto [code, bytes] = decode_first(text);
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
    return std::ranges::count_if(text, [](char byte) { return !U8_IS_TRAIL(byte); });
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t length = 0;
    for (; count != 0 && length < text.size(); --count) length += first_character(text.substr(length)).size();
    return text.substr(0, length);
}

bool starts_with_alphabetic(std::string_view text) { return u_isUAlphabetic(decode_first(text).code) != 0; }

bool starts_with_alphanumeric(std::string_view text) {
    return starts_with_alphabetic(text) || (U_GET_GC_MASK(decode_first(text).code) & U_GC_N_MASK) != 0;
}

std::string_view trim_start(std::string_view text) {
    while (!text.empty() && starts_with_white_space(text)) text.remove_prefix(first_character(text).size());
    return text;
}

std::string_view trim(std::string_view text) {
    text = trim_start(text);
    while (!text.empty()) {
        std::size_t last = text.size() - 1;
        while (last > 0 && U8_IS_TRAIL(text[last])) --last;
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
        const auto [code, bytes] = decode_first(text);
        text.remove_prefix(bytes.size());
        if (const std::string_view escape = short_escape(code); !escape.empty()) {
            quoted += escape;
        } else if (needs_code_escape(code)) {
            std::array<char, 8> digits{};
            const char* end = std::to_chars(digits.begin(), digits.end(), code, 16).ptr;
            append(quoted, "\\u{", std::string_view(digits.data(), end), '}');
        } else {
            quoted += bytes;
        }
    }
    return quoted + '"';
}

}  // namespace velmora

// The generated Unicode tables and the UTF-8 decoder, against ICU where the build found it.
#include <array>
#include <string>
#include <string_view>

#include "check.hpp"
#include "utils/unicode.hpp"
#include "utils/unicode_properties.hpp"

#ifdef VELMORA_ICU
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#endif

namespace velmora::test {
namespace {

const Case ill_formed_utf8_is_cut_where_no_character_could_go_on([] {
    // Each text with the length in bytes of its first character.
    const std::array<std::pair<std::string_view, std::size_t>, 12> firsts{{
        {"\x41\x42", 1},
        {"\xC3\xA9", 2},
        {"\xE2\x9A\x99", 3},
        {"\xF0\x9F\x94\x8E", 4},
        {"\xC0\xAF", 1},          // overlong
        {"\xE0\x9F\xBF", 1},      // overlong
        {"\xED\xA0\x80", 1},      // a surrogate
        {"\xF4\x90\x80\x80", 1},  // above U+10FFFF
        {"\xF0\x9F\x94", 3},      // cut short
        {"\xE2\x9A\x41", 2},
        {"\x80\x80", 1},
        {"\xFF", 1},
    }};
    for (const auto& [text, length] : firsts) check(first_character(text).size() == length);
    check(is_valid_utf8("x \xC3\xA9 \xF0\x9F\x94\x8E"));
    check(!is_valid_utf8("x \xED\xA0\x80"));
    check(!is_valid_utf8("x \xF0\x9F\x94"));
    check(debug_string_text("\xE2\x9A\x41") == "\"\xE2\x9A\x41\"");
});

const Case the_tables_hold_what_the_texts_need([] {
    const auto version = unicode_tables_version();
    check(version.major == 15 && version.minor == 0 && version.update == 0);
    check(has_property(U'\u00E9', UnicodeProperty::alphabetic) &&
          !has_property(U'7', UnicodeProperty::alphabetic));
    check(has_property(U'\u0663', UnicodeProperty::numeric));
    check(has_property(U'\u3000', UnicodeProperty::white_space) &&
          has_property(U'\u3000', UnicodeProperty::wide));
    check(has_property(U'\u0301', UnicodeProperty::zero_width) &&
          has_property(U'\u1160', UnicodeProperty::zero_width));
    check(has_property(U'\U0001F50E', UnicodeProperty::emoji) &&
          has_property(U'\U0001F3FB', UnicodeProperty::emoji_modifier));
    check(has_property(U'\U000E0001', UnicodeProperty::other_or_separator));
    check(!has_property(0x110000, UnicodeProperty::other_or_separator));
});

#ifdef VELMORA_ICU

/// Whether ICU and the tables should agree on `code`: when their versions differ, only the code points that
/// both assign are compared.
bool is_compared(UChar32 code) {
    static const bool same_version = [] {
        const auto tables = unicode_tables_version();
        UVersionInfo icu{};
        u_getUnicodeVersion(icu);
        return icu[0] == tables.major && icu[1] == tables.minor && icu[2] == tables.update;
    }();
    if (same_version) return true;
    const auto tables = unicode_tables_version();
    UVersionInfo age{};
    u_charAge(code, age);
    return age[0] != 0 && (age[0] < tables.major || (age[0] == tables.major && age[1] <= tables.minor));
}

bool has_icu_property(UChar32 code, UnicodeProperty property) {
    const auto category = U_GET_GC_MASK(code);
    const auto binary = [code](UProperty which) { return u_hasBinaryProperty(code, which) != 0; };
    const auto value = [code](UProperty which) { return u_getIntPropertyValue(code, which); };
    switch (property) {
        case UnicodeProperty::alphabetic:
            return u_isUAlphabetic(code) != 0;
        case UnicodeProperty::numeric:
            return (category & U_GC_N_MASK) != 0;
        case UnicodeProperty::white_space:
            return u_isUWhiteSpace(code) != 0;
        case UnicodeProperty::other_or_separator:
            return (category & (U_GC_C_MASK | U_GC_Z_MASK)) != 0;
        case UnicodeProperty::grapheme_extend:
            return binary(UCHAR_GRAPHEME_EXTEND);
        case UnicodeProperty::zero_width:
            return value(UCHAR_HANGUL_SYLLABLE_TYPE) == U_HST_VOWEL_JAMO ||
                   value(UCHAR_HANGUL_SYLLABLE_TYPE) == U_HST_TRAILING_JAMO ||
                   binary(UCHAR_GRAPHEME_EXTEND) || binary(UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
        case UnicodeProperty::wide:
            return value(UCHAR_EAST_ASIAN_WIDTH) == U_EA_WIDE ||
                   value(UCHAR_EAST_ASIAN_WIDTH) == U_EA_FULLWIDTH;
        case UnicodeProperty::emoji:
            return binary(UCHAR_EMOJI);
        case UnicodeProperty::emoji_modifier:
            return binary(UCHAR_EMOJI_MODIFIER);
        case UnicodeProperty::extended_pictographic:
            return binary(UCHAR_EXTENDED_PICTOGRAPHIC);
    }
    return false;
}

const Case the_tables_answer_as_icu_does([] {
    for (unsigned bit = 0; bit < 10; ++bit) {
        const UnicodeProperty property{static_cast<std::uint16_t>(1U << bit)};
        std::size_t differences = 0;
        for (UChar32 code = 0; code <= 0x10FFFF; ++code)
            differences +=
                is_compared(code) && has_property(code, property) != has_icu_property(code, property);
        check(differences == 0);
    }
});

/// The length of the first character of `text` as ICU reads it, and whether it is well-formed.
std::pair<std::size_t, bool> icu_first(std::string_view text) {
    const auto* units = reinterpret_cast<const std::uint8_t*>(text.data());
    std::int32_t length = 0;
    UChar32 code = 0;
    U8_NEXT(units, length, static_cast<std::int32_t>(text.size()), code);
    return {length, code >= 0};
}

const Case utf8_is_decoded_as_icu_does([] {
    std::size_t differences = 0;
    // Every pair of first bytes, then bytes at the edges of the ranges that a trail byte may take, or none.
    const std::string_view edges = "\x00\x41\x7F\x80\x8F\x90\x9F\xA0\xBF\xC0\xFF";
    for (unsigned start = 0; start < 1U << 16; ++start) {
        for (std::size_t third = 0; third <= edges.size(); ++third) {
            for (std::size_t fourth = 0; fourth <= edges.size(); fourth += 3) {
                std::string text{static_cast<char>(start >> 8), static_cast<char>(start)};
                if (third < edges.size()) text += edges[third];
                if (third < edges.size() && fourth < edges.size()) text += edges[fourth];
                const auto [length, well_formed] = icu_first(text);
                differences += first_character(text).size() != length ||
                               is_valid_utf8(std::string_view(text).substr(0, length)) != well_formed;
            }
        }
    }
    check(differences == 0);
});

#endif

}  // namespace
}  // namespace velmora::test

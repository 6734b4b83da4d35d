// Questions about UTF-8 text that need Unicode's tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

/// Whether `text` is well-formed UTF-8: no surrogates, overlong forms or cut sequences.
bool is_valid_utf8(std::string_view text);

/// The bytes of the first character of `text`, which must not be empty.
std::string_view first_character(std::string_view text);

std::size_t character_count(std::string_view text);

/// The first `count` characters of `text`, or all of them.
std::string_view first_characters(std::string_view text, std::size_t count);

/// Whether the first character of `text`, which must not be empty, has the property Alphabetic.
bool starts_with_alphabetic(std::string_view text);

/// Likewise for Alphabetic or any numeric category.
bool starts_with_alphanumeric(std::string_view text);

/// `text` without the characters of the property White_Space at its start, or at both ends.
std::string_view trim_start(std::string_view text);
std::string_view trim(std::string_view text);

/// What precedes the first white space of `text`.
std::string_view first_word(std::string_view text);

/// The terminal columns that `text` takes. An emoji takes two, of however many characters it is made.
std::size_t display_width(std::string_view text);

/// `text` in double quotes, with quotes, backslashes, unprintable characters and combining marks escaped.
std::string debug_string_text(std::string_view text);

}  // namespace velmora

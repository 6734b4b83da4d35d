// Putting texts together from pieces.
#pragma once

#include <array>
#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>

#include "utils/number_text.hpp"

namespace velmora {

/// Appends texts, characters, integers in decimal, and floats as their plain number text.
template <class... Pieces>
void append(std::string& text, const Pieces&... pieces) {
    const auto append_one = [&text]<class Piece>(const Piece& piece) {
        if constexpr (std::floating_point<Piece>) {
            append_plain_number(text, piece);
        } else if constexpr (std::integral<Piece> && !std::same_as<Piece, char>) {
            std::array<char, 24> digits{};
            const char* end = std::to_chars(digits.begin(), digits.end(), piece).ptr;
            text.append(digits.data(), end - digits.data());
        } else {
            text += piece;
        }
    };
    (append_one(pieces), ...);
}

template <class... Pieces>
std::string concat(const Pieces&... pieces) {
    std::string text;
    append(text, pieces...);
    return text;
}

/// The pieces that `piece_of` makes of the items, with `separator` between them.
template <class Range, class PieceOf = std::identity>
std::string join(Range&& items, std::string_view separator, PieceOf piece_of = {}) {
    std::string text;
    std::string_view before;
    for (const auto& item : items) {
        append(text, before, std::invoke(piece_of, item));
        before = separator;
    }
    return text;
}

}  // namespace velmora

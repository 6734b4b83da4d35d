// One row of flags for each sample, packed 64 to a word. Every row starts a new word, and rows may differ
// in length.
//
// To fill many rows of one width, start from `FlagRows(rows, width)`, gather the flags of 64 neighbouring
// columns in one word for each sample of a block, and store those with `set_word`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "utils/shared_list.hpp"

namespace velmora {

inline constexpr std::size_t flags_per_word = 64;

constexpr std::size_t words_for_flags(std::size_t flags) {
    return (flags + flags_per_word - 1) / flags_per_word;
}

/// A view of one row, valid until its `FlagRows` changes.
struct FlagRow {
    /// Flag j is bit j % 64 of word j / 64. The bits past the last flag are set.
    std::span<const std::uint64_t> words;
    std::size_t length;

    std::size_t size() const { return length; }
    bool operator[](std::size_t column) const {
        return (words[column / flags_per_word] >> (column % flags_per_word)) & 1;
    }
    bool all() const;
    std::vector<bool> to_vector() const;
};

/// Copies share their flags until one of them is written.
class FlagRows {
  public:
    FlagRows() = default;
    /// `rows` rows of `width` flags, all true.
    FlagRows(std::size_t rows, std::size_t width);

    std::size_t size() const { return rows_.size(); }

    FlagRow operator[](std::size_t row) const {
        const auto [first_word, length] = rows_[row];
        return {std::span(words_.items()).subspan(first_word, words_for_flags(length)), length};
    }

    /// Nothing past the end.
    std::optional<FlagRow> get(std::size_t row) const {
        return row < size() ? std::optional((*this)[row]) : std::nullopt;
    }

    /// Sets the flags of `row` from column 64 * `word` on. Bits past the end of the row are ignored.
    void set_word(std::size_t row, std::size_t word, std::uint64_t flags) {
        const auto [first_word, length] = rows_[row];
        const std::size_t remaining = length - word * flags_per_word;
        if (remaining < flags_per_word) flags |= ~std::uint64_t{0} << remaining;
        words_.edit()[first_word + word] = flags;
    }

    /// Appends a row of another table.
    void push_row(FlagRow row);

    /// Appends the row `flag_at(0)`, ..., `flag_at(length - 1)`.
    template <class FlagAt>
    void push_row(std::size_t length, FlagAt flag_at) {
        auto& words = words_.edit();
        const std::size_t first_word = words.size();
        words.resize(first_word + words_for_flags(length), ~std::uint64_t{0});
        for (std::size_t column = 0; column < length; ++column) {
            const std::uint64_t is_clear = flag_at(column) ? 0 : 1;
            words[first_word + column / flags_per_word] ^= is_clear << (column % flags_per_word);
        }
        rows_.edit().push_back({first_word, length});
    }

    bool operator==(const FlagRows&) const = default;

  private:
    struct Extent {
        std::size_t first_word;
        std::size_t length;
        bool operator==(const Extent&) const = default;
    };

    SharedList<Extent> rows_;
    SharedList<std::uint64_t> words_;
};

/// For each row that both tables have, whether all its flags are true in both.
std::vector<bool> rows_all_true(const FlagRows& a, const FlagRows& b);

}  // namespace velmora

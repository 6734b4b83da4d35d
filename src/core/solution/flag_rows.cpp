#include "core/solution/flag_rows.hpp"

#include <algorithm>

namespace velmora {

bool FlagRow::all() const {
    return std::ranges::all_of(words, [](std::uint64_t word) { return ~word == 0; });
}

std::vector<bool> FlagRow::to_vector() const {
    std::vector<bool> flags(length);
    for (std::size_t column = 0; column < length; ++column) flags[column] = (*this)[column];
    return flags;
}

FlagRows::FlagRows(std::size_t rows, std::size_t width) {
    const std::size_t stride = words_for_flags(width);
    words_.edit().assign(rows * stride, ~std::uint64_t{0});
    auto& extents = rows_.edit();
    extents.reserve(rows);
    for (std::size_t row = 0; row < rows; ++row) extents.push_back({row * stride, width});
}

void FlagRows::push_row(FlagRow row) {
    auto& words = words_.edit();
    const std::size_t first_word = words.size();
    words.insert(words.end(), row.words.begin(), row.words.end());
    rows_.edit().push_back({first_word, row.length});
}

std::vector<bool> rows_all_true(const FlagRows& a, const FlagRows& b) {
    std::vector<bool> all_true(std::min(a.size(), b.size()));
    for (std::size_t row = 0; row < all_true.size(); ++row) all_true[row] = a[row].all() && b[row].all();
    return all_true;
}

}  // namespace velmora

#include "utils/sqids.hpp"

#include <algorithm>
#include <string_view>

#include "utils/fault.hpp"

namespace velmora {
namespace {

constexpr std::string_view blocklist[] = {
#include "sqids_blocklist.inc"
};

std::string shuffled_alphabet() {
    std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (std::size_t i = 0, j = alphabet.size() - 1; j > 0; ++i, --j) {
        std::swap(alphabet[i], alphabet[(i * j + alphabet[i] + alphabet[j]) % alphabet.size()]);
    }
    return alphabet;
}

bool is_blocked(std::string id) {
    for (char& letter : id) {
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    }
    return std::ranges::any_of(blocklist, [&id](std::string_view word) {
        if (word.size() > id.size()) return false;
        if (word.size() <= 3) return id == word;
        if (word.find_first_of("0123456789") != std::string_view::npos) {
            return id.starts_with(word) || id.ends_with(word);
        }
        return id.contains(word);
    });
}

}  // namespace

std::string sqids_encode(std::uint64_t number) {
    static const std::string base = shuffled_alphabet();
    const std::size_t size = base.size();
    for (std::size_t attempt = 0; attempt <= size; ++attempt) {
        std::string alphabet = base;
        const auto rotation = static_cast<std::ptrdiff_t>((base[number % size] + 1 + attempt) % size);
        std::ranges::rotate(alphabet, alphabet.begin() + rotation);
        const char prefix = alphabet.front();
        std::ranges::reverse(alphabet);

        // The first letter would separate numbers; the others are the digits.
        std::string id;
        std::uint64_t rest = number;
        do {
            id += alphabet[1 + rest % (size - 1)];
            rest /= size - 1;
        } while (rest != 0);
        id += prefix;
        std::ranges::reverse(id);
        if (!is_blocked(id)) return id;
    }
    fault("every short id of the number is on the blocklist");
}

}  // namespace velmora

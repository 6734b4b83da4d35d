#include "utils/position_index.hpp"

#include <bit>
#include <boost/container_hash/hash.hpp>
#include <numeric>
#include <vector>

#include "utils/grow.hpp"

namespace velmora {
namespace {

// A table of one word for each place, open and probed in a line: a lookup reads one cache line, mostly, and
// the place of a name is known before the table is read, which lets a caller fetch it early. Each word holds
// a position and 31 bits of its name's hash, its lowest bit set, so that a free place is a word of 0.
using Word = std::uint64_t;

// Boost's hash of a text reads four characters at a time, which costs half of what the standard one does
// on short names.
std::uint32_t hash_name(std::string_view name) {
    return static_cast<std::uint32_t>(boost::hash_range(name.begin(), name.end())) | 1U;
}

Word word_of(std::uint32_t hash, std::uint32_t position) { return Word{hash} << 32 | position; }
std::uint32_t hash_of(Word word) { return static_cast<std::uint32_t>(word >> 32); }
std::uint32_t position_of(Word word) { return static_cast<std::uint32_t>(word); }

/// Up to four fifths of the places are taken, so that a name that is absent meets a free place soon.
std::size_t places_for(std::size_t count) {
    return std::bit_ceil(std::max<std::size_t>(8, count + count / 4 + 1));
}

}  // namespace

struct PositionIndex::Table {
    std::vector<Word> words;  ///< A power of two of them, or none.
    std::size_t size = 0;
    unsigned shift = 64;  ///< The place of a hash is its product with `spread`, shifted by this much.

    static constexpr Word spread = 0x9E3779B97F4A7C15;

    std::size_t mask() const { return words.size() - 1; }
    std::size_t place_of(std::uint32_t hash) const {
        return static_cast<std::size_t>((hash * spread) >> shift);
    }

    /// The place of the word with this hash that `matches`, or the free place where the search ended.
    template <class Matches>
    std::size_t probe(std::uint32_t hash, Matches matches) const {
        std::size_t place = place_of(hash);
        while (words[place] != 0 && !(hash_of(words[place]) == hash && matches(position_of(words[place]))))
            place = (place + 1) & mask();
        return place;
    }

    /// The position of the first word with this hash that `matches`, if any.
    template <class Matches>
    std::optional<std::uint32_t> find(std::uint32_t hash, Matches matches) const {
        if (size == 0) return std::nullopt;
        const Word word = words[probe(hash, matches)];
        if (word == 0) return std::nullopt;
        return position_of(word);
    }

    /// Where a new word with this hash goes.
    std::size_t free_place(std::uint32_t hash) const {
        return probe(hash, [](std::uint32_t) { return false; });
    }

    void rehash(std::size_t places) {
        std::vector<Word> old;
        reserve_advised(old, places);
        old.resize(places);
        old.swap(words);
        shift = 64 - static_cast<unsigned>(std::countr_zero(places));
        for (const Word word : old) {
            if (word != 0) words[free_place(hash_of(word))] = word;
        }
    }
};

PositionIndex::PositionIndex() = default;
PositionIndex::PositionIndex(const PositionIndex&) = default;
PositionIndex::PositionIndex(PositionIndex&&) noexcept = default;
PositionIndex& PositionIndex::operator=(const PositionIndex&) = default;
PositionIndex& PositionIndex::operator=(PositionIndex&&) noexcept = default;
PositionIndex::~PositionIndex() = default;

std::size_t PositionIndex::size() const { return table_->size; }

std::optional<std::uint32_t> PositionIndex::find(std::string_view name, NameSource names) const {
    return table_->find(hash_name(name),
                        [&](std::uint32_t position) { return names.name_at(names.owner, position) == name; });
}

std::optional<std::uint32_t> PositionIndex::find_candidate(std::string_view name) const {
    return table_->find(hash_name(name), [](std::uint32_t) { return true; });
}

void PositionIndex::prefetch(std::string_view name) const {
    const Table& table = *table_;
    if (!table.words.empty()) __builtin_prefetch(&table.words[table.place_of(hash_name(name))], 1);
}

bool PositionIndex::insert(std::string_view name, std::uint32_t position, NameSource names) {
    const std::uint32_t hash = hash_name(name);
    const auto holds_name = [&](std::uint32_t held) { return names.name_at(names.owner, held) == name; };
    // The search for the name ends at the free place where it goes, unless the table must grow first.
    std::size_t place = 0;
    if (!table_->words.empty()) {
        place = table_->probe(hash, holds_name);
        if (table_->words[place] != 0) return false;
    }
    Table& table = table_.edit();
    if (places_for(table.size + 1) > table.words.size()) {
        table.rehash(places_for(table.size + 1));
        place = table.free_place(hash);
    }
    table.words[place] = word_of(hash, position);
    ++table.size;
    return true;
}

bool PositionIndex::insert_all(std::uint32_t first, std::size_t count, NameSource names) {
    reserve(size() + count);
    if (count == 0) return true;
    Table& table = table_.edit();
    // Sorted by the highest bits of their places alone, the insertions of a bucket share some KiB of the
    // table, and the buckets are few enough for each to be written in the cache.
    struct Insertion {
        std::uint32_t hash;
        std::uint32_t position;
    };
    constexpr unsigned bucket_bits = 10;
    const auto bucket_of = [](std::uint32_t hash) { return (hash * Table::spread) >> (64 - bucket_bits); };
    std::vector<Insertion> unsorted;
    std::vector<Insertion> insertions;
    reserve_advised(unsorted, count);
    reserve_advised(insertions, count);
    insertions.resize(count);
    std::vector<std::uint32_t> starts((std::size_t{1} << bucket_bits) + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto position = static_cast<std::uint32_t>(first + i);
        const std::uint32_t hash = hash_name(names.name_at(names.owner, position));
        unsorted.push_back({hash, position});
        ++starts[bucket_of(hash) + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (const Insertion& insertion : unsorted) insertions[starts[bucket_of(insertion.hash)]++] = insertion;

    std::size_t inserted = 0;
    for (; inserted < count; ++inserted) {
        const auto& [hash, position] = insertions[inserted];
        // Names are read only for equal hashes, as their positions lie anywhere in memory.
        const std::size_t place = table.probe(hash, [&](std::uint32_t held) {
            return names.name_at(names.owner, held) == names.name_at(names.owner, position);
        });
        if (table.words[place] != 0) break;
        table.words[place] = word_of(hash, position);
        ++table.size;
    }
    if (inserted == count) return true;
    for (std::size_t i = 0; i < inserted; ++i)
        erase(names.name_at(names.owner, insertions[i].position), insertions[i].position);
    return false;
}

void PositionIndex::erase(std::string_view name, std::uint32_t position) {
    if (table_->size == 0) return;
    Table& table = table_.edit();
    const std::uint32_t hash = hash_name(name);
    std::size_t hole = table.probe(hash, [&](std::uint32_t held) { return held == position; });
    if (table.words[hole] == 0) return;
    // Each word after the hole, up to the next free place, moves into it unless that would put the word
    // before its own place, where no lookup would find it.
    for (std::size_t next = (hole + 1) & table.mask(); table.words[next] != 0;
         next = (next + 1) & table.mask()) {
        const std::size_t home = table.place_of(hash_of(table.words[next]));
        if (((next - home) & table.mask()) >= ((next - hole) & table.mask())) {
            table.words[hole] = table.words[next];
            hole = next;
        }
    }
    table.words[hole] = 0;
    --table.size;
}

void PositionIndex::reserve(std::size_t count) {
    if (count != 0 && places_for(count) > table_->words.size()) table_.edit().rehash(places_for(count));
}

}  // namespace velmora

#include "utils/position_index.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {
namespace {

/// A slot of the table: a position and 32 bits of its name's hash, never 0, which marks an empty slot.
struct Entry {
    std::uint32_t position = 0;
    std::uint32_t hash = 0;

    bool is_empty() const { return hash == 0; }
};

std::uint32_t hash_name(std::string_view name) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    return hash != 0 ? hash : 1;
}

/// Full at three entries in four slots.
std::size_t slots_for(std::size_t entries) { return entries + (entries + 2) / 3; }
constexpr std::size_t fewest_slots = 8;

}  // namespace

// Open addressing with linear probing in Robin Hood order: an entry's home slot is its hash scaled to the
// size of the table, which need not be a power of two; an entry never stands further from its home than one
// that it has passed, those of one home stand in the order of their hashes, and a removal shifts the entries
// behind it back. So the entries stand in the order of their hashes, and the table grows by half in one pass.
struct PositionIndex::Table {
    std::vector<Entry> slots;
    std::size_t capacity = 0;  ///< The number of slots, kept apart for the probes.
    std::size_t size = 0;

    std::size_t home(std::uint32_t hash) const {
        return static_cast<std::size_t>((std::uint64_t{hash} * capacity) >> 32);
    }
    std::size_t next(std::size_t slot) const { return slot + 1 == capacity ? 0 : slot + 1; }
    /// How far the entry in `slot` stands from its home.
    std::size_t distance(std::size_t slot) const {
        const std::size_t from = home(slots[slot].hash);
        return slot >= from ? slot - from : slot + capacity - from;
    }

    /// The slot of the first entry with `hash` that `matches`, or of none.
    template <class Matches>
    std::optional<std::size_t> find(std::uint32_t hash, Matches matches) const {
        if (size == 0) return std::nullopt;
        std::size_t slot = home(hash);
        for (std::size_t travelled = 0;; ++travelled, slot = next(slot)) {
            const Entry& entry = slots[slot];
            if (entry.is_empty() || distance(slot) < travelled) return std::nullopt;
            if (entry.hash == hash && matches(entry.position)) return slot;
        }
    }

    /// Needs a free slot.
    void place(Entry entry) {
        std::size_t slot = home(entry.hash);
        for (std::size_t travelled = 0;; ++travelled, slot = next(slot)) {
            Entry& resident = slots[slot];
            if (resident.is_empty()) {
                resident = entry;
                ++size;
                return;
            }
            const std::size_t resident_travelled = distance(slot);
            if (resident_travelled < travelled ||
                (resident_travelled == travelled && resident.hash > entry.hash)) {
                std::swap(entry, resident);
                travelled = resident_travelled;
            }
        }
    }

    void remove(std::size_t slot) {
        for (std::size_t following = next(slot); !slots[following].is_empty() && distance(following) != 0;
             following = next(following)) {
            slots[slot] = slots[following];
            slot = following;
        }
        slots[slot] = Entry{};
        --size;
    }

    /// Makes room for `count` entries; nothing changes when that fails.
    void reserve(std::size_t count) {
        if (slots_for(count) <= capacity) return;
        Table grown;
        grown.capacity = std::max({slots_for(count), capacity + capacity / 2, fewest_slots});
        grown.slots.resize(grown.capacity);
        // The entries stand in the order of their hashes, once those at the start that wrapped around from
        // the end are taken last. In that order each takes the first free slot from its home on, as `place`
        // would have put it, until one would pass the end.
        std::size_t wrapped = 0;
        while (wrapped < capacity && !slots[wrapped].is_empty() && home(slots[wrapped].hash) > wrapped)
            ++wrapped;
        std::size_t first_free = 0;
        const auto put = [&grown, &first_free](const Entry& entry) {
            const std::size_t slot = std::max(grown.home(entry.hash), first_free);
            if (slot >= grown.capacity) return grown.place(entry);
            grown.slots[slot] = entry;
            first_free = slot + 1;
        };
        for (std::size_t slot = wrapped; slot < capacity; ++slot) {
            if (!slots[slot].is_empty()) put(slots[slot]);
        }
        for (std::size_t slot = 0; slot < wrapped; ++slot) put(slots[slot]);
        grown.size = size;
        *this = std::move(grown);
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
    const Table& table = *table_;
    const auto slot = table.find(hash_name(name), [&](std::uint32_t position) {
        return names.name_at(names.owner, position) == name;
    });
    if (!slot) return std::nullopt;
    return table.slots[*slot].position;
}

bool PositionIndex::insert(std::string_view name, std::uint32_t position, NameSource names) {
    const std::uint32_t hash = hash_name(name);
    const auto taken =
        table_->find(hash, [&](std::uint32_t other) { return names.name_at(names.owner, other) == name; });
    if (taken) return false;
    Table& table = table_.edit();
    table.reserve(table.size + 1);
    table.place(Entry{position, hash});
    return true;
}

void PositionIndex::erase(std::string_view name, std::uint32_t position) {
    const auto found = table_->find(hash_name(name), [&](std::uint32_t other) { return other == position; });
    if (found) table_.edit().remove(*found);
}

void PositionIndex::reserve(std::size_t count) { table_.edit().reserve(count); }

}  // namespace velmora

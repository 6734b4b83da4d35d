#include "utils/position_index.hpp"

#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

namespace velmora {
namespace {

struct Entry {
    std::uint32_t position;
    std::uint32_t hash;

    bool operator==(const Entry&) const = default;
};

/// Any name with this hash.
struct HashQuery {
    std::uint32_t hash;
};

/// A name being looked up, with its hash.
struct Query {
    std::string_view name;
    std::uint32_t hash;
    NameSource names;
};

// Boost's hash of a text reads four characters at a time, which costs half of what the standard one does
// on short names.
std::uint32_t hash_name(std::string_view name) {
    return static_cast<std::uint32_t>(boost::hash_range(name.begin(), name.end()));
}

struct EntryHash {
    using is_transparent = void;

    std::size_t operator()(const Entry& entry) const { return entry.hash; }
    std::size_t operator()(const Query& query) const { return query.hash; }
    std::size_t operator()(const HashQuery& query) const { return query.hash; }
};

struct EntryEqual {
    using is_transparent = void;

    bool operator()(const Entry& a, const Entry& b) const { return a == b; }
    bool operator()(const Query& query, const Entry& entry) const {
        return query.hash == entry.hash &&
               query.names.name_at(query.names.owner, entry.position) == query.name;
    }
    bool operator()(const Entry& entry, const Query& query) const { return (*this)(query, entry); }
    bool operator()(const HashQuery& query, const Entry& entry) const { return query.hash == entry.hash; }
    bool operator()(const Entry& entry, const HashQuery& query) const { return query.hash == entry.hash; }
};

}  // namespace

struct PositionIndex::Table {
    boost::unordered_flat_set<Entry, EntryHash, EntryEqual> entries;
};

PositionIndex::PositionIndex() = default;
PositionIndex::PositionIndex(const PositionIndex&) = default;
PositionIndex::PositionIndex(PositionIndex&&) noexcept = default;
PositionIndex& PositionIndex::operator=(const PositionIndex&) = default;
PositionIndex& PositionIndex::operator=(PositionIndex&&) noexcept = default;
PositionIndex::~PositionIndex() = default;

std::size_t PositionIndex::size() const { return table_->entries.size(); }

std::optional<std::uint32_t> PositionIndex::find(std::string_view name, NameSource names) const {
    const auto found = table_->entries.find(Query{name, hash_name(name), names});
    if (found == table_->entries.end()) return std::nullopt;
    return found->position;
}

std::optional<std::uint32_t> PositionIndex::find_candidate(std::string_view name) const {
    const auto found = table_->entries.find(HashQuery{hash_name(name)});
    if (found == table_->entries.end()) return std::nullopt;
    return found->position;
}

bool PositionIndex::insert(std::string_view name, std::uint32_t position, NameSource names) {
    const std::uint32_t hash = hash_name(name);
    auto& entries = table_.edit().entries;
    if (entries.contains(Query{name, hash, names})) return false;
    entries.insert(Entry{position, hash});
    return true;
}

void PositionIndex::erase(std::string_view name, std::uint32_t position) {
    table_.edit().entries.erase(Entry{position, hash_name(name)});
}

void PositionIndex::reserve(std::size_t count) { table_.edit().entries.reserve(count); }

}  // namespace velmora

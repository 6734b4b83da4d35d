#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/rc.hpp"

namespace velmora {

/// Where a `PositionIndex` reads the name at a position: `name_at(owner, position)`.
struct NameSource {
    const void* owner;
    std::string_view (*name_at)(const void* owner, std::uint32_t position);
};

/// A hash map from names to positions that keeps no names, only each position with some bits of its name's
/// hash: the owner keeps the names and shows them to each lookup. Copies share the table until one of them
/// is changed.
class PositionIndex {
  public:
    PositionIndex();
    PositionIndex(const PositionIndex&);
    PositionIndex(PositionIndex&&) noexcept;
    PositionIndex& operator=(const PositionIndex&);
    PositionIndex& operator=(PositionIndex&&) noexcept;
    ~PositionIndex();

    std::size_t size() const;
    std::optional<std::uint32_t> find(std::string_view name, NameSource names) const;
    /// A position whose name has the hash bits of `name`: the name's own unless two names share them, so the
    /// caller compares the names. None means that the name is absent. Reading no name, lookups in a row
    /// need not wait for each other's.
    std::optional<std::uint32_t> find_candidate(std::string_view name) const;

    /// Starts to fetch the part of the table where `name` would be, for an insertion or a lookup soon after.
    void prefetch(std::string_view name) const;

    /// False, with nothing changed, when the name is taken. The position need not hold the name yet, as no
    /// name but those of the other positions is read.
    bool insert(std::string_view name, std::uint32_t position, NameSource names);
    /// Inserts `count` names, which the positions from `first` on hold, in the order of their places in the
    /// table: for many names, nearly every insertion then finds its part of the table in the cache. False,
    /// with nothing changed, unless the names are free and distinct.
    bool insert_all(std::uint32_t first, std::size_t count, NameSource names);
    /// Reads no name, so the position may hold another one by now.
    void erase(std::string_view name, std::uint32_t position);
    void reserve(std::size_t count);

  private:
    struct Table;
    CopyOnWrite<Table> table_;
};

}  // namespace velmora

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/rc.hpp"

namespace velmora {

/// A hash map from names to positions. Copies share the table until one of them is changed.
class NameIndex {
  public:
    NameIndex();
    NameIndex(const NameIndex&);
    NameIndex(NameIndex&&) noexcept;
    NameIndex& operator=(const NameIndex&);
    NameIndex& operator=(NameIndex&&) noexcept;
    ~NameIndex();

    std::size_t size() const;
    std::optional<std::uint32_t> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name).has_value(); }

    /// False, with nothing changed, when the name is taken.
    bool insert(std::string_view name, std::uint32_t position);
    void insert_or_assign(std::string_view name, std::uint32_t position);
    void erase(std::string_view name);
    void reserve(std::size_t count);

  private:
    struct Table;
    CopyOnWrite<Table> table_;
};

}  // namespace velmora

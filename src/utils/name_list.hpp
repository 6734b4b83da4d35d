#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/name_index.hpp"
#include "utils/rc.hpp"

namespace velmora {

/// Names in order, repeats allowed, with lookup in constant time. Copies share the names and their index,
/// which is built by the first lookup.
class NameList {
  public:
    using value_type = std::string;

    NameList() = default;
    NameList(std::vector<std::string> names);

    const std::vector<std::string>& items() const { return record_->names; }
    std::size_t size() const { return items().size(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    const std::string& operator[](std::size_t position) const { return items()[position]; }

    std::optional<std::uint32_t> first_position(std::string_view name) const;
    std::optional<std::uint32_t> last_position(std::string_view name) const;

    void push_back(std::string name);

    bool operator==(const NameList& other) const { return items() == other.items(); }

  private:
    struct Record {
        std::vector<std::string> names;
        mutable std::size_t indexed = 0;  ///< How many of the names the two tables cover.
        mutable NameIndex first;
        mutable NameIndex last_of_repeated;
    };

    CopyOnWrite<Record> record_;
};

}  // namespace velmora

#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "utils/rc.hpp"

namespace velmora {

/// A vector whose copies share their items until one of them is edited.
template <class T>
class SharedList {
  public:
    using value_type = T;

    SharedList() = default;
    SharedList(std::vector<T> items) : items_(std::move(items)) {}

    const std::vector<T>& items() const { return *items_; }
    std::vector<T>& edit() { return items_.edit(); }

    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    decltype(auto) operator[](std::size_t index) const { return items()[index]; }

    /// Nothing past the end.
    std::optional<T> get(std::size_t index) const {
        return index < size() ? std::optional<T>(items()[index]) : std::nullopt;
    }

    /// Compares the items even when they are shared, so a list that holds a NaN differs from itself.
    bool operator==(const SharedList& other) const { return items() == other.items(); }

  private:
    CopyOnWrite<std::vector<T>> items_;
};

}  // namespace velmora

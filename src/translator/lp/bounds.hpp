#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/variable/bounds.hpp"
#include "translator/lp/result.hpp"
#include "utils/name_index.hpp"

namespace velmora {

/// What the bounds section says about each name, in the order of their first mention.
struct LpBounds {
    struct Entry {
        std::string_view name;
        LazyBounds sides;
        /// The position of the line that gave each side, lower first.
        std::array<std::size_t, 2> lines{};
    };

    std::vector<Entry> entries;
    NameIndex positions;

    LazyBounds of(std::string_view name) const;
    const Entry* find(std::string_view name) const;
};

/// In a text of our own (`LpSections::is_own`), "x <= 5" alone leaves x unbounded below.
LpResult<LpBounds> lp_read_bounds(std::span<const std::string_view> lines, bool is_own);

}  // namespace velmora

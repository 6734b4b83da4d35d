#pragma once

#include <algorithm>
#include <cstddef>

namespace velmora {

/// Makes room for `count` more elements, so that adding them cannot fail. Unlike a plain `reserve`, calling
/// it before every addition keeps growth geometric.
template <class Vector>
void reserve_more(Vector& vector, std::size_t count) {
    const std::size_t needed = vector.size() + count;
    if (needed > vector.capacity()) vector.reserve(std::max(needed, 2 * vector.size()));
}

}  // namespace velmora

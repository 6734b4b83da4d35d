#pragma once

#include <algorithm>
#include <cstddef>

namespace velmora {

template <class Vector>
[[gnu::noinline]] void grow_to(Vector& vector, std::size_t needed) {
    vector.reserve(std::max(needed, 2 * vector.size()));
}

/// Makes room for `count` more elements, so that adding them cannot fail. Unlike a plain `reserve`, calling
/// it before every addition keeps growth geometric. Growing is out of line, so that the test alone stays in
/// the caller.
template <class Vector>
void reserve_more(Vector& vector, std::size_t count) {
    const std::size_t needed = vector.size() + count;
    if (needed > vector.capacity()) grow_to(vector, needed);
}

}  // namespace velmora

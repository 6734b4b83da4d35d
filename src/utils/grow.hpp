#pragma once

#include <algorithm>
#include <cstddef>

namespace velmora {

/// The capacity to which an array of `size` elements grows when it must hold `needed`: geometric, so that
/// growing one element at a time costs constant time for each.
inline std::size_t grown_capacity(std::size_t size, std::size_t needed) { return std::max(needed, 2 * size); }

template <class Vector>
[[gnu::noinline]] void grow_to(Vector& vector, std::size_t needed) {
    vector.reserve(grown_capacity(vector.size(), needed));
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

#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace velmora {

/// Arrays from this size on are advised for large pages. The C library maps most of them afresh each time
/// they are made (glibc maps blocks above a threshold on their own, which rises to at most 32 MiB), so each
/// of their small pages would cost a fault when it is first written, and reading one at random would miss
/// the translation cache on nearly every read.
inline constexpr std::size_t large_array_bytes = std::size_t{4} << 20;

/// Asks the system to back the whole large pages within `bytes` from `data` by large pages, where it grants
/// them on request. A hint: the memory reads the same either way.
void advise_large_pages(void* data, std::size_t bytes);

/// Gives `vector` room for `capacity` elements, as `reserve` does, but a large new array is advised before
/// the elements move in, so that they fault in large pages.
template <class Vector>
void reserve_advised(Vector& vector, std::size_t capacity) {
    using Item = typename Vector::value_type;
    if (capacity <= vector.capacity()) return;
    // Moving each element is what `reserve` does too, unless a move may throw.
    if constexpr (std::is_nothrow_move_constructible_v<Item>) {
        if (capacity * sizeof(Item) >= large_array_bytes) {
            Vector grown;
            grown.reserve(capacity);
            advise_large_pages(grown.data(), capacity * sizeof(Item));
            grown.assign(std::make_move_iterator(vector.begin()), std::make_move_iterator(vector.end()));
            return vector.swap(grown);
        }
    }
    vector.reserve(capacity);
}

/// The capacity to which an array of `size` elements grows when it must hold `needed`: geometric, so that
/// growing one element at a time costs constant time for each.
inline std::size_t grown_capacity(std::size_t size, std::size_t needed) { return std::max(needed, 2 * size); }

template <class Vector>
[[gnu::noinline]] void grow_to(Vector& vector, std::size_t needed) {
    reserve_advised(vector, grown_capacity(vector.size(), needed));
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

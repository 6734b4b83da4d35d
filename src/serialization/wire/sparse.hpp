// Packed lists that are nearly all zeros, written from and read into their other entries alone.
#pragma once

#include <cstdint>
#include <vector>

#include "core/term/terms.hpp"
#include "serialization/wire/reader.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora::wire {

/// `length` values of `width` bytes: `put(item)` at each item's position, which ascend, and zeros between.
template <class Items, class Position, class Put>
void write_sparse(Writer& out, FieldNumber field, std::uint64_t length, std::size_t width, const Items& items,
                  Position position_of, Put put) {
    out.sized(field, length * width, [&] {
        std::uint64_t written = 0;
        for (const auto& item : items) {
            const std::uint64_t position = std::invoke(position_of, item);
            out.put_zeros((position - written) * width);
            put(item);
            written = position + 1;
        }
        out.put_zeros((length - written) * width);
    });
}

/// The positions are meaningless when `length` does not fit a `VarId`.
template <class Entry>
struct SparseList {
    std::vector<Entry> entries;
    std::uint64_t length = 0;
};

/// A repeated bool field as the positions that are true.
Status read_into(Reader& reader, WireType type, SparseList<VarId>& flags);
/// A repeated double field as the positions and values that are not zero.
Status read_into(Reader& reader, WireType type, SparseList<LinearTerm>& reals);

}  // namespace velmora::wire

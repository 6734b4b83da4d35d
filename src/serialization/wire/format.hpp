// What the writer and the reader of the Protocol Buffers wire format share.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace velmora::wire {

static_assert(std::endian::native == std::endian::little, "doubles are copied as they lie in memory");

using FieldNumber = std::uint32_t;

/// The low three bits of a field's key.
enum class WireType : std::uint8_t {
    Varint,
    SixtyFourBit,
    LengthDelimited,
    StartGroup,
    EndGroup,
    ThirtyTwoBit
};

inline constexpr std::size_t max_varint_size = 10;

}  // namespace velmora::wire

// The two layers around every payload: `SerVersioned`, and within it `SerCompressed`.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "serialization/errors.hpp"
#include "serialization/wire/reader.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora {

/// `Unversioned` is never written: it stands for a blob without the outer layer.
enum class BlobVersion : std::uint8_t { V0, V1, Unversioned };

/// The zstd level, or nothing for a plain payload.
using CompressionLevel = std::optional<std::int32_t>;

/// The memory for a blob of `size` bytes, which is called for once its size is known.
using BlobAllocator = std::function<std::span<char>(std::size_t size)>;

/// Writes the blob straight into the memory that `allocate` gives.
std::expected<void, CompressionErr> write_envelope(BlobVersion version, const wire::Message& payload,
                                                   CompressionLevel level, const BlobAllocator& allocate);

std::expected<std::string, CompressionErr> encode_envelope(BlobVersion version, const wire::Message& payload,
                                                           CompressionLevel level);

using PayloadDecoder = std::function<Decoded<void>(wire::Reader&, BlobVersion)>;

/// Lets `decode` read the payload while it is decompressed. A layer that does not parse counts as absent.
std::expected<void, BlobErr> decode_envelope(std::string_view blob, const PayloadDecoder& decode);

}  // namespace velmora

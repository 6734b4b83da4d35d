#pragma once

#include <expected>
#include <string>
#include <variant>

#include "utils/text.hpp"

namespace velmora {

struct CompressionErr {
    std::string reason;
    std::string message() const { return concat("compression failed: '", reason, '\''); }
};

struct DecompressionErr {
    std::string reason;
    std::string message() const { return reason; }
};

/// Bytes that are not the message they should be, or a message that describes no consistent object.
struct DecodeErr {
    std::string reason;
    std::string message() const { return "decoding failed: " + reason; }
};

using BlobErr = std::variant<DecodeErr, DecompressionErr>;

template <class T>
using Decoded = std::expected<T, DecodeErr>;

template <class... Pieces>
[[gnu::cold]] std::unexpected<DecodeErr> decode_error(const Pieces&... reason) {
    return std::unexpected(DecodeErr{concat(reason...)});
}

}  // namespace velmora

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serialization/compression.hpp"

namespace velmora::wire {

/// Bytes to read from front to back: a view of memory, or a window that moves over a decompressed stream.
class Input {
  public:
    explicit Input(std::string_view bytes) : window_(bytes) {}
    explicit Input(Decompressor& source) : source_(&source) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The next `size` bytes, or as many as are left. On a stream the view is valid until the next `peek`.
    std::string_view peek(std::uint64_t size) {
        if (window_.size() < size && source_) refill(size);
        return window_.substr(0, size);
    }

    /// Passes bytes that `peek` has shown.
    void consume(std::size_t size) {
        window_.remove_prefix(size);
        position_ += size;
    }

    /// Passes bytes without holding them; false when the input ends first.
    bool skip(std::uint64_t size);

    std::uint64_t position() const { return position_; }

  private:
    void refill(std::uint64_t size);

    Decompressor* source_ = nullptr;  ///< Null once there is no more to come.
    std::string buffer_;
    std::string_view window_;
    std::uint64_t position_ = 0;
};

}  // namespace velmora::wire

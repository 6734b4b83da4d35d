#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

/// SipHash-1-3 with both keys zero, over bytes that arrive in pieces of any size.
class SipHasher {
  public:
    void write(std::string_view bytes);
    std::uint64_t finish() const;

  private:
    using State = std::array<std::uint64_t, 4>;

    State state_{0x736f6d6570736575, 0x646f72616e646f6d, 0x6c7967656e657261, 0x7465646279746573};
    std::uint64_t tail_ = 0;  ///< The bytes after the last whole word.
    std::uint64_t length_ = 0;
};

/// The hash of a name: its bytes and the terminator 0xFF.
std::uint64_t hash_name(std::string_view name);

}  // namespace velmora

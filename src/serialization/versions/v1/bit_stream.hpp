// Bits packed into bytes from the least significant bit on, and moved up to 64 at a time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {

class BitStream {
  public:
    /// Appends the low `count` bits, 1 to 64 of them.
    void append(std::uint64_t bits, std::size_t count) {
        bits &= ~std::uint64_t{0} >> (64 - count);
        const std::size_t used = size_ % 64;
        if (used == 0) words_.push_back(0);
        words_.back() |= bits << used;
        if (used + count > 64) words_.push_back(bits >> (64 - used));
        size_ += count;
    }

    /// The unused bits of the last byte are zero.
    std::string_view bytes() const { return {reinterpret_cast<const char*>(words_.data()), (size_ + 7) / 8}; }

  private:
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

/// The 64 bits from bit `first` on, which lies within `bytes`; zeros past the end.
inline std::uint64_t bits_at(std::string_view bytes, std::size_t first) {
    unsigned __int128 window = 0;
    bytes.copy(reinterpret_cast<char*>(&window), sizeof window, first / 8);
    return static_cast<std::uint64_t>(window >> (first % 8));
}

}  // namespace velmora

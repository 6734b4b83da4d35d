#include "hashing/siphash.hpp"

#include <bit>
#include <cstring>

namespace velmora {
namespace {

static_assert(std::endian::native == std::endian::little);

inline void sip_round(std::array<std::uint64_t, 4>& state) {
    auto& [a, b, c, d] = state;
    a += b;
    b = std::rotl(b, 13) ^ a;
    a = std::rotl(a, 32);
    c += d;
    d = std::rotl(d, 16) ^ c;
    a += d;
    d = std::rotl(d, 21) ^ a;
    c += b;
    b = std::rotl(b, 17) ^ c;
    c = std::rotl(c, 32);
}

inline void absorb(std::array<std::uint64_t, 4>& state, std::uint64_t word) {
    state[3] ^= word;
    sip_round(state);
    state[0] ^= word;
}

}  // namespace

void SipHasher::write(std::string_view bytes) {
    State state = state_;  // A local copy stays in registers.
    while (!bytes.empty()) {
        if (length_ % 8 == 0 && bytes.size() >= 8) {
            length_ += bytes.size() / 8 * 8;
            for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes.data(), sizeof word);
                absorb(state, word);
            }
        } else {
            tail_ |= std::uint64_t{static_cast<unsigned char>(bytes.front())} << (8 * (length_ % 8));
            bytes.remove_prefix(1);
            if (++length_ % 8 == 0) {
                absorb(state, tail_);
                tail_ = 0;
            }
        }
    }
    state_ = state;
}

std::uint64_t SipHasher::finish() const {
    State state = state_;
    absorb(state, tail_ | length_ << 56);
    state[2] ^= 0xff;
    for (int i = 0; i < 3; ++i) sip_round(state);
    return state[0] ^ state[1] ^ state[2] ^ state[3];
}

std::uint64_t hash_name(std::string_view name) {
    SipHasher hasher;
    hasher.write(name);
    hasher.write("\xff");
    return hasher.finish();
}

}  // namespace velmora

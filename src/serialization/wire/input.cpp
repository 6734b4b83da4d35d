#include "serialization/wire/input.hpp"

#include <algorithm>

namespace velmora::wire {
namespace {

constexpr std::size_t smallest_refill = 4096;

}  // namespace

bool Input::skip(std::uint64_t size) {
    while (size != 0) {
        const std::size_t piece = peek(std::min(size, 16 * smallest_refill)).size();
        if (piece == 0) return false;
        consume(piece);
        size -= piece;
    }
    return true;
}

void Input::refill(std::uint64_t size) {
    std::size_t filled = window_.size();
    std::char_traits<char>::move(buffer_.data(), window_.data(), filled);
    const std::uint64_t wanted = std::max(size, smallest_refill);
    while (filled < wanted && source_) {
        // `size` is only what the input claims, so the buffer grows as the bytes really arrive.
        if (filled == buffer_.size()) buffer_.resize(std::min(wanted, 2 * filled + smallest_refill));
        const std::size_t goal = std::min(wanted, buffer_.size());
        filled += source_->read({buffer_.data() + filled, goal - filled});
        if (filled < goal) source_ = nullptr;
    }
    window_ = {buffer_.data(), filled};
}

}  // namespace velmora::wire

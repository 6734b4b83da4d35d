#include "utils/compact_string.hpp"

namespace velmora {

CompactString& CompactString::operator=(const CompactString& other) {
    if (this != &other) *this = CompactString(other);
    return *this;
}

CompactString& CompactString::operator=(CompactString&& other) noexcept {
    if (this != &other) {
        release();
        take(other);
    }
    return *this;
}

void CompactString::assign_heap(std::string_view text) {
    const std::size_t size = text.size();
    char* block = new char[sizeof size + size];
    std::memcpy(block, &size, sizeof size);
    text.copy(block + sizeof size, size);
    std::memcpy(bytes_, static_cast<const void*>(&block), sizeof block);
    bytes_[tag_byte] = heap_tag;
}

}  // namespace velmora

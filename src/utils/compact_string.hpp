#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace velmora {

/// A string in 16 bytes, for records that are kept by the million: up to 15 characters stand inline, a
/// longer text on the heap, with its length in front of it. Reads as a `std::string_view`.
class CompactString {
  public:
    CompactString() noexcept { bytes_[tag_byte] = inline_capacity; }
    CompactString(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
    CompactString(const CompactString& other) : CompactString(other.view()) {}
    CompactString(CompactString&& other) noexcept { take(other); }
    CompactString& operator=(const CompactString& other);
    CompactString& operator=(CompactString&& other) noexcept;
    ~CompactString() { release(); }

    std::string_view view() const noexcept {
        if (is_inline()) return {bytes_, inline_capacity - static_cast<std::size_t>(bytes_[tag_byte])};
        const char* block = heap_block();
        std::size_t size = 0;
        std::memcpy(&size, block, sizeof size);
        return {block + sizeof size, size};
    }
    operator std::string_view() const noexcept { return view(); }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const CompactString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactString& a, const CompactString& b) noexcept {
        return a.view() == b.view();
    }

  private:
    static constexpr std::size_t inline_capacity = 15;
    static constexpr std::size_t tag_byte = 15;
    /// The last byte holds 15 minus the length of an inline text, so 0 ends one of full length; this marks
    /// a text on the heap, whose block the first bytes point to.
    static constexpr char heap_tag = '\x7f';

    bool is_inline() const noexcept { return bytes_[tag_byte] != heap_tag; }
    const char* heap_block() const noexcept {
        const char* block = nullptr;
        std::memcpy(static_cast<void*>(&block), bytes_, sizeof block);
        return block;
    }
    void assign(std::string_view text) {
        if (text.size() > inline_capacity) return assign_heap(text);
        text.copy(bytes_, text.size());
        bytes_[tag_byte] = static_cast<char>(inline_capacity - text.size());
    }
    void assign_heap(std::string_view text);
    void take(CompactString& other) noexcept {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.bytes_[tag_byte] = inline_capacity;
    }
    void release() noexcept {
        if (!is_inline()) delete[] heap_block();
    }

    alignas(const char*) char bytes_[16]{};  // NOLINT(modernize-avoid-c-arrays)
};
static_assert(sizeof(CompactString) == 16);

}  // namespace velmora

// Writes messages as a stream. A message is a function that writes its fields; since a length precedes what
// it measures, that function runs once to count and once to write, and nothing is ever held whole.
#pragma once

#include <cstring>
#include <functional>
#include <ranges>
#include <span>
#include <string_view>
#include <utility>

#include "serialization/wire/format.hpp"

namespace velmora::wire {

class Writer;

using Message = std::function<void(Writer&)>;
using Sink = std::function<void(std::string_view)>;

std::uint64_t message_size(const Message& message);

/// How reals are written: bit for bit, or with -0.0 as 0.0, so that values equal under `==` give equal bytes.
enum class Zeros : bool { Signed, Unsigned };

/// Hands the bytes to `sink` in pieces.
void write_message(const Message& message, const Sink& sink, Zeros zeros = Zeros::Signed);

constexpr std::size_t varint_size(std::uint64_t value) { return (std::bit_width(value | 1) * 9 + 64) / 64; }

class Writer {
  public:
    // Fields that are left out when they are zero or empty.

    void number(FieldNumber field, std::uint64_t value) {
        if (value != 0) number_element(field, value);
    }
    void real(FieldNumber field, double value) {
        if (value != 0.0) real_element(field, value);
    }
    void bytes(FieldNumber field, std::string_view value) {
        if (!value.empty()) bytes_element(field, value);
    }

    /// `content()` writes exactly `size` bytes with the `put` functions.
    template <class Content>
    void sized(FieldNumber field, std::uint64_t size, Content content) {
        if (size != 0) sized_element(field, size, content);
    }

    /// What `content(writer)` writes: an embedded message, or packed values.
    template <class Content>
    void delimited(FieldNumber field, Content content) {
        sized(field, size_of(content), [&] { content(*this); });
    }

    template <class Range, class Get = std::identity>
    void packed_numbers(FieldNumber field, Range&& items, Get get = {}) {
        std::uint64_t size = 0;
        for (const auto& item : items) size += varint_size(std::invoke(get, item));
        sized(field, size, [&] {
            for (const auto& item : items) put_number(std::invoke(get, item));
        });
    }

    template <class Range, class Get = std::identity>
    void packed_reals(FieldNumber field, Range&& items, Get get = {}) {
        sized(field, std::ranges::distance(items) * sizeof(double), [&] {
            for (const auto& item : items) put_real(std::invoke(get, item));
        });
    }

    // Elements of repeated fields and values of optional ones, which are always written.

    void number_element(FieldNumber field, std::uint64_t value);
    void real_element(FieldNumber field, double value);
    void bytes_element(FieldNumber field, std::string_view value);

    template <class Content>
    void delimited_element(FieldNumber field, Content content) {
        sized_element(field, size_of(content), [&] { content(*this); });
    }

    // The content of a field.

    void put_number(std::uint64_t value) {
        if (!sink_) return count(varint_size(value));
        char* next = room_for(max_varint_size);
        for (; value >= 0x80; value >>= 7) *next++ = static_cast<char>(value | 0x80);
        *next++ = static_cast<char>(value);
        next_ = next;
    }

    void put_real(double value) {
        if (!sink_) return count(sizeof value);
        if (zeros_ == Zeros::Unsigned && value == 0.0) value = 0.0;
        char* next = room_for(sizeof value);
        std::memcpy(next, &value, sizeof value);
        next_ = next + sizeof value;
    }

    void put_bytes(std::string_view bytes);
    void put_zeros(std::uint64_t size);

  private:
    friend std::uint64_t message_size(const Message& message);
    friend void write_message(const Message& message, const Sink& sink, Zeros zeros);

    /// Only counts.
    Writer() = default;
    Writer(const Sink& sink, std::span<char> buffer, Zeros zeros)
        : sink_(&sink), buffer_(buffer), next_(buffer.data()), zeros_(zeros) {}

    template <class Content>
    static std::uint64_t size_of(Content& content) {
        Writer counter;
        content(counter);
        return counter.counted_;
    }

    template <class Content>
    void sized_element(FieldNumber field, std::uint64_t size, Content content) {
        put_key(field, WireType::LengthDelimited);
        put_number(size);
        sink_ ? content() : count(size);
    }

    void put_key(FieldNumber field, WireType type) { put_number(field << 3 | std::to_underlying(type)); }
    void count(std::uint64_t size) { counted_ += size; }

    std::size_t room() const { return buffer_.data() + buffer_.size() - next_; }
    char* room_for(std::size_t size) {
        if (room() < size) flush();
        return next_;
    }
    void flush();

    const Sink* sink_ = nullptr;
    std::span<char> buffer_;
    char* next_ = nullptr;
    std::uint64_t counted_ = 0;
    Zeros zeros_ = Zeros::Signed;
};

}  // namespace velmora::wire

#include "serialization/wire/writer.hpp"

#include <algorithm>
#include <array>

namespace velmora::wire {
namespace {

/// Small enough to stay in the fastest cache on its way to the sink.
constexpr std::size_t buffer_size = 8192;

}  // namespace

std::uint64_t message_size(const Message& message) { return Writer::size_of(message); }

void write_message(const Message& message, const Sink& sink, Zeros zeros) {
    std::array<char, buffer_size> buffer;
    Writer writer(sink, buffer, zeros);
    message(writer);
    writer.flush();
}

void Writer::number_element(FieldNumber field, std::uint64_t value) {
    put_key(field, WireType::Varint);
    put_number(value);
}

void Writer::real_element(FieldNumber field, double value) {
    put_key(field, WireType::SixtyFourBit);
    put_real(value);
}

void Writer::bytes_element(FieldNumber field, std::string_view value) {
    sized_element(field, value.size(), [&] { put_bytes(value); });
}

void Writer::put_bytes(std::string_view bytes) {
    if (!sink_) return count(bytes.size());
    if (bytes.size() > room()) {
        flush();
        return (*sink_)(bytes);
    }
    next_ = std::ranges::copy(bytes, next_).out;
}

void Writer::put_zeros(std::uint64_t size) {
    static constexpr std::array<char, buffer_size> zeros{};
    while (size != 0) {
        const std::size_t piece = std::min(size, zeros.size());
        put_bytes({zeros.data(), piece});
        size -= piece;
    }
}

void Writer::flush() {
    if (next_ != buffer_.data()) (*sink_)({buffer_.data(), next_});
    next_ = buffer_.data();
}

}  // namespace velmora::wire

#include "serialization/wire/reader.hpp"

#include <array>
#include <cstring>

#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora::wire {
namespace {

using enum WireType;

constexpr std::array<std::string_view, 6> type_names{"Varint",     "SixtyFourBit", "LengthDelimited",
                                                     "StartGroup", "EndGroup",     "ThirtyTwoBit"};

template <class... Pieces>
[[gnu::cold]] std::unexpected<WireErr> malformed(const Pieces&... description) {
    return std::unexpected(WireErr{concat(description...)});
}

auto invalid_varint() { return malformed("invalid varint"); }
auto underflow() { return malformed("buffer underflow"); }
auto length_exceeded() { return malformed("delimited length exceeded"); }
auto stray_end_group() { return malformed("unexpected end group tag"); }

Status expect(WireType type, WireType wanted) {
    if (type == wanted) return {};
    return malformed("invalid wire type: ", type_names[std::to_underlying(type)], " (expected ",
                     type_names[std::to_underlying(wanted)], ')');
}

}  // namespace

Result<std::string_view> Reader::peek_exactly(std::uint64_t size) {
    const std::string_view bytes = peek(size);
    if (bytes.size() < size) return underflow();
    return bytes;
}

Result<std::string_view> Reader::peek_value(WireType type) {
    if (type == LengthDelimited) return peek_exactly(TRY(read_length(type)));
    if (type != Varint) return peek_exactly(type == SixtyFourBit ? 8 : 4);
    const std::string_view bytes = peek(max_varint_size);
    std::string_view rest = bytes;
    if (std::uint64_t value = 0; !take_varint(rest, value)) return invalid_varint();
    return bytes.substr(0, bytes.size() - rest.size());
}

Result<std::string_view> Reader::read_value(WireType type, WireType wanted) {
    TRY(expect(type, wanted));
    const std::string_view bytes = TRY(peek_value(type));
    input_.consume(bytes.size());
    return bytes;
}

Result<std::uint64_t> Reader::read_number(WireType type) {
    std::string_view bytes = TRY(read_value(type, Varint));
    std::uint64_t value = 0;
    take_varint(bytes, value);
    return value;
}

Result<double> Reader::read_real(WireType type) {
    const std::string_view bytes = TRY(read_value(type, SixtyFourBit));
    double value = 0.0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

Result<std::string_view> Reader::read_bytes(WireType type) { return read_value(type, LengthDelimited); }

Result<std::uint64_t> Reader::read_length(WireType type) {
    TRY(expect(type, LengthDelimited));
    const std::uint64_t length = TRY(read_number(Varint));
    if (length > remaining()) return underflow();
    return length;
}

Result<Key> Reader::read_key() {
    const std::uint64_t key = TRY(read_number(Varint));
    if (!std::in_range<std::uint32_t>(key)) return malformed("invalid key value: ", key);
    if (key % 8 >= type_names.size()) return malformed("invalid wire type value: ", key % 8);
    if (key / 8 == 0) return malformed("invalid tag value: 0");
    return Key{static_cast<FieldNumber>(key / 8), static_cast<WireType>(key % 8)};
}

Status Reader::skip(std::uint64_t size) {
    if (!input_.skip(size)) return underflow();
    return {};
}

Status Reader::skip_field(Key key, unsigned depth_budget) {
    if (depth_budget == 0) return malformed("recursion limit reached");
    if (key.type == EndGroup) return stray_end_group();
    if (key.type == LengthDelimited) return skip(TRY(read_length(key.type)));
    if (key.type != StartGroup) return skip(TRY(peek_value(key.type)).size());
    Key inner = TRY(read_key());
    while (inner.type != EndGroup) {
        TRY(skip_field(inner, depth_budget - 1));
        inner = TRY(read_key());
    }
    if (inner.field != key.field) return stray_end_group();
    return {};
}

Status Reader::read_repeated(WireType type, WireType element,
                             const std::function<void(std::string_view&)>& take) {
    if (type != LengthDelimited) TRY(expect(type, element));
    const std::string_view run = TRY(peek_value(type));
    std::string_view rest = run;
    take(rest);
    input_.consume(run.size() - rest.size());
    if (rest.empty()) return {};
    // The last value is either malformed or reaches beyond the run.
    TRY(peek_value(element));
    return length_exceeded();
}

Status Reader::read_embedded(WireType type, const std::function<void(Reader&)>& read) {
    const std::uint64_t length = TRY(read_length(type));
    Reader embedded(input_);
    embedded.end_ = input_.position() + length;
    read(embedded);
    // Only now does a stream show whether the length was true.
    return skip(embedded.remaining());
}

Status Reader::read_nested(WireType type, const std::function<Status(Reader&)>& read_field) {
    TRY(expect(type, LengthDelimited));
    const std::uint64_t length = TRY(peek_value(type)).size();
    const std::uint64_t end = input_.position() + length;
    Reader nested = *this;
    --nested.depth_budget_;
    while (input_.position() < end) TRY(read_field(nested));
    if (input_.position() != end) return length_exceeded();
    return {};
}

}  // namespace velmora::wire

// The steps of reading the wire format. fields.hpp puts them together to read whole messages.
#pragma once

#include <expected>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "serialization/wire/format.hpp"
#include "serialization/wire/input.hpp"

namespace velmora::wire {

struct WireErr {
    std::string description;
    std::string contexts;  ///< "Message.field: " for each field that was being read, innermost first.
};

template <class T>
using Result = std::expected<T, WireErr>;
using Status = Result<void>;

struct Key {
    FieldNumber field;
    WireType type;
};

/// Removes a varint from the front of `bytes`; false, with `bytes` as it was, when it does not start with
/// one.
inline bool take_varint(std::string_view& bytes, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint64_t byte = static_cast<unsigned char>(bytes[i]);
        if (i == max_varint_size - 1 && byte > 1) break;
        value |= (byte & 0x7f) << (7 * i);
        if (byte < 0x80) {
            bytes.remove_prefix(i + 1);
            return true;
        }
    }
    return false;
}

/// Reads one message. Each `read_` function that takes a field's type refuses the types that it cannot read.
class Reader {
  public:
    /// The message is all of `input`.
    explicit Reader(Input& input) : input_(input) {}

    bool at_end() { return peek(1).empty(); }

    Result<Key> read_key();
    Status skip_field(Key key) { return skip_field(key, depth_budget_); }

    Result<std::uint64_t> read_number(WireType type);
    Result<double> read_real(WireType type);
    /// The view is valid for as long as one from `Input::peek`.
    Result<std::string_view> read_bytes(WireType type);

    /// One value of a repeated field, or a packed run of them. `take` removes as many whole values from the
    /// front of its argument as it can.
    Status read_repeated(WireType type, WireType element, const std::function<void(std::string_view&)>& take);

    /// A bytes field that holds a message of its own. `read` may stop anywhere in it.
    Status read_embedded(WireType type, const std::function<void(Reader&)>& read);

    /// A message field, whose fields `read_field` reads one at a time.
    Status read_nested(WireType type, const std::function<Status(Reader&)>& read_field);

  private:
    std::uint64_t remaining() const { return end_ - input_.position(); }
    std::string_view peek(std::uint64_t size) { return input_.peek(std::min(size, remaining())); }
    Result<std::string_view> peek_exactly(std::uint64_t size);
    /// The bytes of the next value, which is not a group; a length in front of them is consumed.
    Result<std::string_view> peek_value(WireType type);
    Result<std::string_view> read_value(WireType type, WireType wanted);
    Result<std::uint64_t> read_length(WireType type);
    Status skip(std::uint64_t size);
    Status skip_field(Key key, unsigned depth_budget);

    Input& input_;
    std::uint64_t end_ = std::numeric_limits<std::uint64_t>::max();
    unsigned depth_budget_ = 100;
};

}  // namespace velmora::wire

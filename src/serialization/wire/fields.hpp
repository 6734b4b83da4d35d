// Reads a message into variables, from a table of its fields:
//
//     TRY(read_message(reader, "SerTiming", {{1, "start", start}, {2, "end", end}, {3, "qpu", qpu}}));
//
// The variable's type says what the field is: an integer, `bool`, `double`, `std::string` (UTF-8),
// `ByteString`, `Embedded`, or a `std::optional` or `std::vector` of those. An overload of `read_into` adds
// another.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <vector>

#include "serialization/errors.hpp"
#include "serialization/wire/reader.hpp"
#include "utils/expected.hpp"

namespace velmora::wire {

struct ByteString {
    std::string data;
};

/// A bytes field that `decode(Reader&)` reads as it streams by. A failure waits in `value`, because errors
/// of the outer message come first and a later occurrence of the field replaces this one.
template <auto decode>
struct Embedded {
    std::invoke_result_t<decltype(decode), Reader&> value;
};

/// Keeps the low bits; a `bool` is true for any value but zero.
template <std::integral Number>
Status read_into(Reader& reader, WireType type, Number& number) {
    number = static_cast<Number>(TRY(reader.read_number(type)));
    return {};
}

Status read_into(Reader& reader, WireType type, double& real);
Status read_into(Reader& reader, WireType type, std::string& text);
Status read_into(Reader& reader, WireType type, ByteString& bytes);
/// Bytes in place, for input that lies in memory.
Status read_into(Reader& reader, WireType type, std::string_view& bytes);
Status read_into(Reader& reader, WireType type, std::vector<double>& reals);

template <auto decode>
Status read_into(Reader& reader, WireType type, Embedded<decode>& message) {
    return reader.read_embedded(type, [&](Reader& embedded) { message.value = decode(embedded); });
}

template <class T>
Status read_into(Reader& reader, WireType type, std::optional<T>& value) {
    return read_into(reader, type, value ? *value : value.emplace());
}

template <class T>
Status read_into(Reader& reader, WireType type, std::vector<T>& items) {
    if constexpr (std::integral<T>) {
        return reader.read_repeated(type, WireType::Varint, [&](std::string_view& run) {
            for (std::uint64_t value = 0; take_varint(run, value);) items.push_back(static_cast<T>(value));
        });
    } else {
        return read_into(reader, type, items.emplace_back());
    }
}

/// One line of a message's table.
struct Field {
    template <class T>
    Field(FieldNumber number, std::string_view name, T& variable)
        : number(number),
          name(name),
          variable(&variable),
          read([](Reader& reader, WireType type, void* erased) {
              return read_into(reader, type, *static_cast<T*>(erased));
          }) {}

    FieldNumber number;
    std::string_view name;
    void* variable;
    Status (*read)(Reader&, WireType, void*);
};

using Fields = std::initializer_list<Field>;

/// Reads to the end, skipping the fields that the table does not have.
Decoded<void> read_message(Reader& reader, std::string_view message_name, Fields fields);

/// For the `read_into` of a type that is a message itself.
Status read_message_field(Reader& reader, WireType type, std::string_view message_name, Fields fields);

}  // namespace velmora::wire

#include "serialization/wire/fields.hpp"

#include <algorithm>
#include <cstring>

#include "utils/unicode.hpp"

namespace velmora::wire {
namespace {

Status read_field(Reader& reader, std::string_view message_name, Fields fields) {
    const Key key = TRY(reader.read_key());
    const Field* field = std::ranges::find(fields, key.field, &Field::number);
    if (field == fields.end()) return reader.skip_field(key);
    Status status = field->read(reader, key.type, field->variable);
    if (!status) append(status.error().contexts, message_name, '.', field->name, ": ");
    return status;
}

}  // namespace

Status read_into(Reader& reader, WireType type, double& real) {
    real = TRY(reader.read_real(type));
    return {};
}

Status read_into(Reader& reader, WireType type, std::string& text) {
    text = TRY(reader.read_bytes(type));
    if (!is_valid_utf8(text))
        return std::unexpected(WireErr{"invalid string value: data is not UTF-8 encoded"});
    return {};
}

Status read_into(Reader& reader, WireType type, ByteString& bytes) {
    bytes.data = TRY(reader.read_bytes(type));
    return {};
}

Status read_into(Reader& reader, WireType type, std::string_view& bytes) {
    bytes = TRY(reader.read_bytes(type));
    return {};
}

Status read_into(Reader& reader, WireType type, std::vector<double>& reals) {
    return reader.read_repeated(type, WireType::SixtyFourBit, [&](std::string_view& run) {
        const std::size_t count = run.size() / sizeof(double);
        if (count == 0) return;
        reals.resize(reals.size() + count);
        std::memcpy(&reals[reals.size() - count], run.data(), count * sizeof(double));
        run.remove_prefix(count * sizeof(double));
    });
}

Decoded<void> read_message(Reader& reader, std::string_view message_name, Fields fields) {
    while (!reader.at_end()) {
        if (const Status status = read_field(reader, message_name, fields); !status) {
            return decode_error("failed to decode Protobuf message: ", status.error().contexts,
                                status.error().description);
        }
    }
    return {};
}

Status read_message_field(Reader& reader, WireType type, std::string_view message_name, Fields fields) {
    return reader.read_nested(type, [&](Reader& nested) { return read_field(nested, message_name, fields); });
}

}  // namespace velmora::wire

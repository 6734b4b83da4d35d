#include "serialization/envelope.hpp"

#include "serialization/compression.hpp"
#include "serialization/wire/fields.hpp"
#include "utils/fault.hpp"

namespace velmora {
namespace {

/// Both layers are a number and the bytes within.
enum LayerField : wire::FieldNumber { Number = 1, Data };

template <class T>
struct Layer {
    T number{};
    std::string_view data;
};

template <class T>
std::optional<Layer<T>> decode_layer(std::string_view bytes) {
    wire::Input input(bytes);
    wire::Reader reader(input);
    Layer<T> layer;
    if (!read_message(reader, {}, {{Number, {}, layer.number}, {Data, {}, layer.data}})) return std::nullopt;
    return layer;
}

struct VersionedPayload {
    std::string_view data;
    BlobVersion version;
};

Decoded<VersionedPayload> decode_ser_versioned(std::string_view blob) {
    const auto layer = decode_layer<std::uint32_t>(blob);
    if (!layer) return VersionedPayload{blob, BlobVersion::Unversioned};
    if (layer->number > std::to_underlying(BlobVersion::V1)) return decode_error("unkown version");
    return VersionedPayload{layer->data, static_cast<BlobVersion>(layer->number)};
}

void write_layers(BlobVersion version, bool is_compressed, const wire::Message& data,
                  const BlobAllocator& allocate) {
    const std::uint64_t data_size = wire::message_size(data);
    const wire::Message layers = [&](wire::Writer& versioned) {
        versioned.number(Number, std::to_underlying(version));
        versioned.delimited(Data, [&](wire::Writer& compressed) {
            compressed.number(Number, is_compressed);
            compressed.sized(Data, data_size, [&] { data(compressed); });
        });
    };
    std::span<char> blob = allocate(wire::message_size(layers));
    wire::write_message(layers, [&](std::string_view piece) {
        if (piece.size() > blob.size()) fault("a blob is longer than its size was counted");
        blob = blob.subspan(std::ranges::copy(piece, blob.begin()).out - blob.begin());
    });
    if (!blob.empty()) fault("a blob is shorter than its size was counted");
}

}  // namespace

std::expected<void, CompressionErr> write_envelope(BlobVersion version, const wire::Message& payload,
                                                   CompressionLevel level, const BlobAllocator& allocate) {
    if (!level) {
        write_layers(version, false, payload, allocate);
        return {};
    }
    Compressor compressor(*level);
    wire::write_message(payload, [&](std::string_view piece) { compressor.write(piece); });
    const std::string frame = TRY(std::move(compressor).finish());
    write_layers(version, true, [&](wire::Writer& out) { out.put_bytes(frame); }, allocate);
    return {};
}

std::expected<std::string, CompressionErr> encode_envelope(BlobVersion version, const wire::Message& payload,
                                                           CompressionLevel level) {
    std::string blob;
    TRY(write_envelope(version, payload, level, [&](std::size_t size) {
        blob.resize(size);
        return std::span(blob);
    }));
    return blob;
}

std::expected<void, BlobErr> decode_envelope(std::string_view blob, const PayloadDecoder& decode) {
    const VersionedPayload outer = TRY(decode_ser_versioned(blob));
    const auto [is_compressed, data] =
        decode_layer<bool>(outer.data).value_or(Layer<bool>{false, outer.data});

    std::optional<Decompressor> source;
    wire::Input input = is_compressed ? wire::Input(source.emplace(data)) : wire::Input(data);
    wire::Reader reader(input);
    const Decoded<void> outcome = decode(reader, outer.version);
    if (source) {
        // Damage to the compressed data is the cause of whatever else went wrong, even if it shows later.
        input.skip(std::numeric_limits<std::uint64_t>::max());
        if (source->failure()) return std::unexpected(*source->failure());
    }
    TRY(outcome);
    return {};
}

}  // namespace velmora

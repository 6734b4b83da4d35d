#include "serialization/blobs.hpp"

#include "serialization/versions/v0/constraint.hpp"
#include "serialization/versions/v0/environment.hpp"
#include "serialization/versions/v0/expression.hpp"
#include "serialization/versions/v0/model.hpp"
#include "serialization/versions/v0/sol.hpp"
#include "serialization/versions/v1/sol.hpp"

namespace velmora {
namespace {

using enum BlobVersion;
using wire::Reader;
using wire::Writer;

template <class Record, class Decode>
std::expected<Record, BlobErr> decode_blob(std::string_view blob, Decode decode) {
    std::optional<Record> record;
    TRY(decode_envelope(blob, [&](Reader& payload, BlobVersion version) -> Decoded<void> {
        record = TRY(decode(payload, version));
        return {};
    }));
    return *std::move(record);
}

wire::Message environment_payload(const Environment& environment) {
    return [&](Writer& out) { encode_ser_environment(out, environment); };
}

wire::Message expression_payload(const Expression& expression) {
    return [&](Writer& out) { encode_ser_expression(out, expression); };
}

wire::Message constraints_payload(const ConstraintCollection& constraints) {
    return [&](Writer& out) { encode_ser_constraints(out, constraints); };
}

wire::Message model_payload(const Model& model) {
    return [&](Writer& out) { encode_ser_model(out, model); };
}

wire::Message solution_payload(const Solution& solution) {
    return [&](Writer& out) { encode_ser_solution_v1(out, solution); };
}

}  // namespace

EncodedBlob encode_environment_blob(const Environment& environment, CompressionLevel level) {
    return encode_envelope(V0, environment_payload(environment), level);
}

EncodedBlob encode_expression_blob(const Expression& expression, CompressionLevel level) {
    return encode_envelope(V0, expression_payload(expression), level);
}

EncodedBlob encode_constraints_blob(const ConstraintCollection& constraints, CompressionLevel level) {
    return encode_envelope(V0, constraints_payload(constraints), level);
}

EncodedBlob encode_model_blob(const Model& model, CompressionLevel level) {
    return encode_envelope(V0, model_payload(model), level);
}

EncodedBlob encode_solution_blob(const Solution& solution, CompressionLevel level) {
    return encode_envelope(V1, solution_payload(solution), level);
}

WrittenBlob write_environment_blob(const Environment& environment, CompressionLevel level,
                                   const BlobAllocator& allocate) {
    return write_envelope(V0, environment_payload(environment), level, allocate);
}

WrittenBlob write_expression_blob(const Expression& expression, CompressionLevel level,
                                  const BlobAllocator& allocate) {
    return write_envelope(V0, expression_payload(expression), level, allocate);
}

WrittenBlob write_constraints_blob(const ConstraintCollection& constraints, CompressionLevel level,
                                   const BlobAllocator& allocate) {
    return write_envelope(V0, constraints_payload(constraints), level, allocate);
}

WrittenBlob write_model_blob(const Model& model, CompressionLevel level, const BlobAllocator& allocate) {
    return write_envelope(V0, model_payload(model), level, allocate);
}

WrittenBlob write_solution_blob(const Solution& solution, CompressionLevel level,
                                const BlobAllocator& allocate) {
    return write_envelope(V1, solution_payload(solution), level, allocate);
}

std::expected<Environment, BlobErr> decode_environment_blob(std::string_view blob) {
    return decode_blob<Environment>(blob, [](Reader& payload, BlobVersion) -> Decoded<Environment> {
        return from_ser_environment(TRY(read_ser_environment(payload)));
    });
}

std::expected<Expression, BlobErr> decode_expression_blob(std::string_view blob,
                                                          const Environment& environment) {
    return decode_blob<Expression>(blob, [&](Reader& payload, BlobVersion) -> Decoded<Expression> {
        return bind_expression(TRY(read_ser_expression(payload)), environment);
    });
}

std::expected<ConstraintCollection, BlobErr> decode_constraints_blob(std::string_view blob,
                                                                     const Environment& environment) {
    return decode_blob<ConstraintCollection>(
        blob, [&](Reader& payload, BlobVersion) -> Decoded<ConstraintCollection> {
            return from_ser_constraints(TRY(read_ser_constraints(payload)), environment);
        });
}

std::expected<Model, BlobErr> decode_model_blob(std::string_view blob) {
    return decode_blob<Model>(blob, [](Reader& payload, BlobVersion) { return decode_ser_model(payload); });
}

std::expected<Solution, BlobErr> decode_solution_blob(std::string_view blob) {
    return decode_blob<Solution>(blob, [](Reader& payload, BlobVersion version) {
        return version == V0 ? decode_ser_solution_v0(payload) : decode_ser_solution_v1(payload);
    });
}

}  // namespace velmora

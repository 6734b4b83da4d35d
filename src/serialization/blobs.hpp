// Records to bytes and back. docs/blob-format.md describes the bytes.
//
//   blobs.hpp     these entry points
//   envelope.hpp  the version and the compression around every payload
//   versions/     the payload of each record: its writer, its reader and the checks on what was read
//   wire/         the Protocol Buffers wire format, as a stream in both directions
//
// Whatever the bytes, a decoder returns a consistent record or an error, and allocates only for content that
// is really there. No environment's lock may be held during a call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/model.hpp"
#include "core/solution/solution.hpp"
#include "serialization/envelope.hpp"

namespace velmora {

inline constexpr std::int32_t default_compression_level = 3;

using EncodedBlob = std::expected<std::string, CompressionErr>;

EncodedBlob encode_environment_blob(const Environment& environment, CompressionLevel level);
EncodedBlob encode_expression_blob(const Expression& expression, CompressionLevel level);
EncodedBlob encode_constraints_blob(const ConstraintCollection& constraints, CompressionLevel level);
EncodedBlob encode_model_blob(const Model& model, CompressionLevel level);
EncodedBlob encode_solution_blob(const Solution& solution, CompressionLevel level);

/// The same, written straight into memory of the caller's, which spares a copy of what can be large.
using WrittenBlob = std::expected<void, CompressionErr>;

WrittenBlob write_environment_blob(const Environment& environment, CompressionLevel level,
                                   const BlobAllocator& allocate);
WrittenBlob write_expression_blob(const Expression& expression, CompressionLevel level,
                                  const BlobAllocator& allocate);
WrittenBlob write_constraints_blob(const ConstraintCollection& constraints, CompressionLevel level,
                                   const BlobAllocator& allocate);
WrittenBlob write_model_blob(const Model& model, CompressionLevel level, const BlobAllocator& allocate);
WrittenBlob write_solution_blob(const Solution& solution, CompressionLevel level,
                                const BlobAllocator& allocate);

std::expected<Environment, BlobErr> decode_environment_blob(std::string_view blob);
/// Expressions are stored by position, so these two are told in which environment they stand.
std::expected<Expression, BlobErr> decode_expression_blob(std::string_view blob,
                                                          const Environment& environment);
std::expected<ConstraintCollection, BlobErr> decode_constraints_blob(std::string_view blob,
                                                                     const Environment& environment);
std::expected<Model, BlobErr> decode_model_blob(std::string_view blob);
std::expected<Solution, BlobErr> decode_solution_blob(std::string_view blob);

}  // namespace velmora

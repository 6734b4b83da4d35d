// zstd in both directions, piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "serialization/errors.hpp"

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace velmora {

/// Makes one frame. Its bytes do not depend on how the input was cut into pieces.
class Compressor {
  public:
    explicit Compressor(std::int32_t level);

    /// Does nothing after a failure, which `finish` reports.
    void write(std::string_view bytes);
    std::expected<std::string, CompressionErr> finish() &&;

  private:
    void compress(std::string_view bytes, bool ends_frame);
    bool succeeded(std::size_t status);

    std::unique_ptr<ZSTD_CCtx_s, std::size_t (*)(ZSTD_CCtx_s*)> context_;
    std::string frame_;
    std::size_t frame_size_ = 0;
    std::optional<CompressionErr> failure_;
};

/// Reads one frame or more as one stream.
class Decompressor {
  public:
    explicit Decompressor(std::string_view frames);

    /// Fills `output` and returns its size, or less when the stream ends or fails.
    std::size_t read(std::span<char> output);
    const std::optional<DecompressionErr>& failure() const { return failure_; }

  private:
    std::unique_ptr<ZSTD_DCtx_s, std::size_t (*)(ZSTD_DCtx_s*)> context_;
    std::string_view unread_;
    bool is_between_frames_ = false;
    std::optional<DecompressionErr> failure_;
};

}  // namespace velmora

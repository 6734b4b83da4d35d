#include "serialization/compression.hpp"

#include <zstd.h>

#include <new>

namespace velmora {

Compressor::Compressor(std::int32_t level) : context_(ZSTD_createCCtx(), ZSTD_freeCCtx) {
    if (!context_) throw std::bad_alloc();
    succeeded(ZSTD_CCtx_setParameter(context_.get(), ZSTD_c_compressionLevel, level));
}

bool Compressor::succeeded(std::size_t status) {
    if (ZSTD_isError(status)) failure_ = {ZSTD_getErrorName(status)};
    return !failure_;
}

void Compressor::compress(std::string_view bytes, bool ends_frame) {
    if (failure_) return;
    ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
    std::size_t pending = 0;
    do {
        if (frame_size_ == frame_.size()) frame_.resize(2 * frame_size_ + 256);
        ZSTD_outBuffer output{frame_.data(), frame_.size(), frame_size_};
        pending =
            ZSTD_compressStream2(context_.get(), &output, &input, ends_frame ? ZSTD_e_end : ZSTD_e_continue);
        frame_size_ = output.pos;
    } while (succeeded(pending) && (ends_frame ? pending != 0 : input.pos < input.size));
}

void Compressor::write(std::string_view bytes) { compress(bytes, false); }

std::expected<std::string, CompressionErr> Compressor::finish() && {
    compress({}, true);
    if (failure_) return std::unexpected(*failure_);
    frame_.resize(frame_size_);
    return std::move(frame_);
}

Decompressor::Decompressor(std::string_view frames)
    : context_(ZSTD_createDCtx(), ZSTD_freeDCtx), unread_(frames) {
    if (!context_) throw std::bad_alloc();
}

std::size_t Decompressor::read(std::span<char> output) {
    ZSTD_outBuffer filled{output.data(), output.size(), 0};
    while (filled.pos < filled.size && !failure_ && !(unread_.empty() && is_between_frames_)) {
        ZSTD_inBuffer input{unread_.data(), unread_.size(), 0};
        const std::size_t pending = ZSTD_decompressStream(context_.get(), &filled, &input);
        unread_.remove_prefix(input.pos);
        is_between_frames_ = pending == 0;
        if (ZSTD_isError(pending)) {
            failure_ = {ZSTD_getErrorName(pending)};
        } else if (!is_between_frames_ && unread_.empty() && filled.pos < filled.size) {
            failure_ = {"incomplete frame"};
        }
    }
    return filled.pos;
}

}  // namespace velmora

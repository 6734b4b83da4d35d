#include "serialization/wire/sparse.hpp"

#include <array>
#include <cstring>

namespace velmora::wire {
namespace {

/// Removes the zero values of `width` bytes from the front of `run`, and returns their number.
template <std::size_t width>
std::size_t take_zeros(std::string_view& run) {
    static constexpr std::array<char, 512> zeros{};
    const std::size_t size = run.size();
    const auto take_blocks = [&](std::size_t block) {
        while (run.starts_with(std::string_view(zeros.data(), block))) run.remove_prefix(block);
    };
    if (!run.starts_with(std::string_view(zeros.data(), width))) return 0;
    take_blocks(zeros.size());
    take_blocks(32);
    take_blocks(width);
    return (size - run.size()) / width;
}

}  // namespace

Status read_into(Reader& reader, WireType type, SparseList<VarId>& flags) {
    return reader.read_repeated(type, WireType::Varint, [&](std::string_view& run) {
        for (std::uint64_t value = 0;; ++flags.length) {
            flags.length += take_zeros<1>(run);
            if (!take_varint(run, value)) return;
            if (value != 0) flags.entries.push_back(static_cast<VarId>(flags.length));
        }
    });
}

Status read_into(Reader& reader, WireType type, SparseList<LinearTerm>& reals) {
    return reader.read_repeated(type, WireType::SixtyFourBit, [&](std::string_view& run) {
        for (double value = 0.0;; ++reals.length) {
            reals.length += take_zeros<sizeof value>(run);
            if (run.size() < sizeof value) return;
            std::memcpy(&value, run.data(), sizeof value);
            run.remove_prefix(sizeof value);
            if (value != 0.0) reals.entries.push_back({static_cast<VarId>(reals.length), value});
        }
    });
}

}  // namespace velmora::wire

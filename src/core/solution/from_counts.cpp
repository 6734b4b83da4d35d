#include <algorithm>

#include "core/solution/builders.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

std::unexpected<SolutionInputErr> value_error(std::string reason) {
    return std::unexpected(SolutionInputErr{SolutionInputErr::Kind::Value, std::move(reason)});
}

std::expected<std::vector<Vtype>, SolutionBuildErr> bit_types(const Environment& environment,
                                                              std::span<const std::string> names) {
    const auto record = lock_or_panic(environment);
    std::vector<Vtype> vtypes;
    vtypes.reserve(names.size());
    for (const std::string& name : names) {
        const auto id = record->find_live(name);
        if (!id) {
            return std::unexpected(
                SampleTranslationErr{SampleTranslationErr::Kind::UnexpectedVariable, name});
        }
        const Vtype vtype = record->at(*id).vtype;
        if (vtype != Vtype::Binary && vtype != Vtype::Spin) {
            return value_error("environment contains non-binary or non-spin variables.");
        }
        vtypes.push_back(vtype);
    }
    return vtypes;
}

std::expected<void, SolutionBuildErr> check_bitstring(std::string_view bitstring, std::size_t width) {
    if (bitstring.size() != width) {
        return std::unexpected(SampleTranslationErr{SampleTranslationErr::Kind::IncorrectLength});
    }
    // Without an early exit the loop is vectorised.
    unsigned char stray_bits = 0;
    for (const char character : bitstring) stray_bits |= (character ^ '0') & ~1;
    if (stray_bits != 0) return value_error("unexpected char in bitstring.");
    return {};
}

/// For each character position, that character's bit in every bitstring.
std::vector<std::vector<std::uint8_t>> bits_by_position(const Histogram& data, std::size_t width) {
    // A block of bitstrings stays in the cache while all its positions are read.
    constexpr std::size_t block_size = 256;
    std::vector<std::vector<std::uint8_t>> bits(width, std::vector<std::uint8_t>(data.size()));
    for (std::size_t first = 0; first < data.size(); first += block_size) {
        const auto block = std::span(data).subspan(first, std::min(block_size, data.size() - first));
        for (std::size_t position = 0; position < width; ++position) {
            std::ranges::transform(block, bits[position].begin() + first,
                                   [position](const auto& entry) { return entry.first[position] & 1; });
        }
    }
    return bits;
}

SampleCol column_of_bits(VarId varid, Vtype vtype, std::vector<std::uint8_t> bits) {
    if (vtype == Vtype::Binary) return {varid, std::move(bits)};
    std::vector<std::int8_t> spins(bits.size());
    std::ranges::transform(bits, spins.begin(), [](std::uint8_t bit) { return 1 - 2 * bit; });
    return {varid, std::move(spins)};
}

}  // namespace

std::expected<Solution, SolutionBuildErr> solution_from_counts(
    const Histogram& data, const Environment& environment, std::string_view bit_order,
    std::optional<std::vector<std::string>> var_order) {
    std::vector<std::string> names = var_order ? *std::move(var_order) : live_variable_names(environment);
    const std::vector<Vtype> vtypes = TRY(bit_types(environment, names));
    if (bit_order != "RTL" && bit_order != "LTR") return value_error("`bit_order` must be 'RTL' or 'LTR'.");

    std::vector<std::uint64_t> counts;
    counts.reserve(data.size());
    for (const auto& [bitstring, count] : data) {
        TRY(check_bitstring(bitstring, names.size()));
        counts.push_back(count);
    }

    auto bits = bits_by_position(data, names.size());
    if (bit_order == "RTL") std::ranges::reverse(bits);
    std::vector<SampleCol> columns;
    columns.reserve(names.size());
    for (std::size_t column = 0; column < names.size(); ++column) {
        columns.push_back(column_of_bits(varid_from_index(column), vtypes[column], std::move(bits[column])));
    }
    return Solution{.samples = std::move(columns),
                    .counts = std::move(counts),
                    .n_samples = data.size(),
                    .variable_names = std::move(names)};
}

}  // namespace velmora

#include "serialization/versions/v1/sol.hpp"

#include <algorithm>

#include "serialization/versions/sense.hpp"
#include "serialization/versions/solution_fields.hpp"
#include "serialization/versions/v1/bit_stream.hpp"

namespace velmora {
namespace {

enum SolutionField : wire::FieldNumber {
    NumSamples = 1,
    VariableNames,
    SolutionSense,
    SolutionTiming,
    SampleTypes,
    Bins,
    NBins,
    Spins,
    NSpins,
    Ints,
    Reals,
    Counts,
    ObjValues,
    RawEnergies,
    BestSampleIdx = 16,
    Constraints,
    NConstraints,
    VariableBounds,
    NVariableBounds,
};

/// The values of a Binary or a Spin column that a bit stands for. Any third value is written as a clear bit.
template <class Cell>
struct BitValues {
    Cell clear;
    Cell set;
};

constexpr BitValues<std::uint8_t> binary_bit{0, 1};
constexpr BitValues<std::int8_t> spin_bit{1, -1};

/// Calls `visit(values)` for each column whose cells are of this type.
template <class Cell, class Visit>
void for_each_column(const Solution& solution, Visit visit) {
    for (const SampleCol& column : solution.samples) {
        column.visit([&]<class Own>(std::span<const Own> values) {
            if constexpr (std::same_as<Own, Cell>) visit(values);
        });
    }
}

/// The bits go to `field`, and the number of columns to the next.
template <class Cell>
void encode_bit_columns(wire::Writer& out, wire::FieldNumber field, const Solution& solution,
                        BitValues<Cell> bit) {
    BitStream stream;
    std::uint64_t columns = 0;
    for_each_column<Cell>(solution, [&](std::span<const Cell> values) {
        ++columns;
        for (std::size_t first = 0; first < values.size(); first += 64) {
            const std::size_t count = std::min<std::size_t>(64, values.size() - first);
            std::uint64_t bits = 0;
            for (std::size_t i = 0; i < count; ++i) bits |= std::uint64_t{values[first + i] == bit.set} << i;
            stream.append(bits, count);
        }
    });
    out.bytes(field, stream.bytes());
    out.number(field + 1, columns);
}

void encode_columns(wire::Writer& out, const Solution& solution) {
    out.packed_numbers(SampleTypes, solution.samples,
                       [](const SampleCol& column) { return std::to_underlying(column.vtype()); });
    encode_bit_columns(out, Bins, solution, binary_bit);
    encode_bit_columns(out, Spins, solution, spin_bit);
    out.delimited(Ints, [&](wire::Writer& ints) {
        for_each_column<std::int64_t>(solution, [&](auto values) {
            for (const std::int64_t value : values) ints.put_number(value);
        });
    });
    out.delimited(Reals, [&](wire::Writer& reals) {
        for_each_column<double>(solution, [&](auto values) {
            reals.put_bytes({reinterpret_cast<const char*>(values.data()), values.size_bytes()});
        });
    });
}

/// The flags go to `field`, and the length of a row to the next.
void encode_flags(wire::Writer& out, wire::FieldNumber field, const std::optional<FlagRows>& rows) {
    if (!rows || rows->size() == 0) return;
    BitStream stream;
    for (std::size_t row = 0; row < rows->size(); ++row) {
        const auto [words, length] = (*rows)[row];
        for (std::size_t word = 0; word < words.size(); ++word)
            stream.append(words[word], std::min(flags_per_word, length - word * flags_per_word));
    }
    out.bytes(field, stream.bytes());
    out.number(field + 1, (*rows)[rows->size() - 1].size());
}

/// `width` bits for each sample.
struct StoredBits {
    wire::ByteString bytes;
    std::uint64_t width = 0;

    /// How many of the bits count.
    std::uint64_t length(std::uint64_t samples) const {
        const std::uint64_t stored = 8 * bytes.data.size();
        return width != 0 && samples > stored / width ? stored : width * samples;
    }
};

struct SerSolution {
    SolutionFields common;
    std::string sense;
    StoredBits bins;
    StoredBits spins;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    std::vector<double> obj_values;
    std::vector<double> raw_energies;
    StoredBits constraints;
    StoredBits variable_bounds;
};

template <class Cell>
std::vector<Cell> unpack(const StoredBits& stream, std::size_t first, std::size_t count,
                         BitValues<Cell> bit) {
    std::vector<Cell> values(count);
    for (std::size_t done = 0; done < count; done += 64) {
        std::uint64_t bits = bits_at(stream.bytes.data, first + done);
        for (Cell& value : std::span(values).subspan(done, std::min<std::size_t>(64, count - done))) {
            value = static_cast<Cell>(bit.clear + (bit.set - bit.clear) * static_cast<int>(bits & 1));
            bits >>= 1;
        }
    }
    return values;
}

SampleCol read_column(const SerSolution& message, ColumnPlace place, std::size_t samples) {
    const std::size_t first = place.rank * samples;
    const auto slice = [&](const auto& stream) {
        return std::vector(stream.data() + first, stream.data() + first + samples);
    };
    switch (place.vtype) {
        case Vtype::Binary:
            return {place.varid, unpack(message.bins, first, samples, binary_bit)};
        case Vtype::Spin:
            return {place.varid, unpack(message.spins, first, samples, spin_bit)};
        case Vtype::Integer:
            return {place.varid, slice(message.ints)};
        default:
            return {place.varid, slice(message.reals)};
    }
}

/// The whole rows that the stream holds. The writer stores no flags rather than no rows, so a stream too
/// short for one row holds none either.
std::optional<FlagRows> read_flags(const StoredBits& stream, std::uint64_t samples) {
    if (stream.width == 0 || stream.length(samples) < stream.width) return std::nullopt;
    FlagRows rows(stream.length(samples) / stream.width, stream.width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t word = 0; word < words_for_flags(stream.width); ++word)
            rows.set_word(row, word, bits_at(stream.bytes.data, row * stream.width + word * flags_per_word));
    }
    return rows;
}

Decoded<Solution> from_ser_solution_v1(SerSolution message) {
    const Sense sense = TRY(decode_sense(message.sense));
    const std::uint64_t samples = message.common.num_samples;
    Solution solution =
        TRY(assemble_solution(std::move(message.common),
                              {message.bins.length(samples), message.spins.length(samples),
                               message.ints.size(), message.reals.size()},
                              [&](ColumnPlace place) { return read_column(message, place, samples); }));
    solution.sense = sense;
    drop_surplus(message.obj_values, samples);
    drop_surplus(message.raw_energies, samples);
    if (!message.obj_values.empty()) solution.obj_values = std::move(message.obj_values);
    if (!message.raw_energies.empty()) solution.raw_energies = std::move(message.raw_energies);
    const auto& constraints = solution.constraints = read_flags(message.constraints, samples);
    const auto& bounds = solution.variable_bounds = read_flags(message.variable_bounds, samples);
    if (constraints || bounds)
        solution.feasible =
            rows_all_true(constraints ? *constraints : *bounds, bounds ? *bounds : *constraints);
    return solution;
}

}  // namespace

void encode_ser_solution_v1(wire::Writer& out, const Solution& solution) {
    out.number(NumSamples, solution.n_samples);
    for (const std::string& name : solution.variable_names) out.bytes_element(VariableNames, name);
    out.bytes(SolutionSense, format_sense(solution.sense));
    if (solution.timing)
        out.delimited_element(SolutionTiming,
                              [&](wire::Writer& timing) { encode_ser_timing(timing, *solution.timing); });
    encode_columns(out, solution);
    out.packed_numbers(Counts, solution.counts);
    if (solution.obj_values) out.packed_reals(ObjValues, *solution.obj_values);
    if (solution.raw_energies) out.packed_reals(RawEnergies, *solution.raw_energies);
    if (solution.best_sample_idx) out.number_element(BestSampleIdx, *solution.best_sample_idx);
    encode_flags(out, Constraints, solution.constraints);
    encode_flags(out, VariableBounds, solution.variable_bounds);
}

Decoded<Solution> decode_ser_solution_v1(wire::Reader& reader) {
    SerSolution message;
    TRY(read_message(reader, "SerSolution",
                     {
                         {NumSamples, "num_samples", message.common.num_samples},
                         {VariableNames, "variable_names", message.common.variable_names},
                         {SolutionSense, "sense", message.sense},
                         {SolutionTiming, "timing", message.common.timing},
                         {SampleTypes, "sample_types", message.common.sample_types},
                         {Bins, "bins", message.bins.bytes},
                         {NBins, "n_bins", message.bins.width},
                         {Spins, "spins", message.spins.bytes},
                         {NSpins, "n_spins", message.spins.width},
                         {Ints, "ints", message.ints},
                         {Reals, "reals", message.reals},
                         {Counts, "counts", message.common.counts},
                         {ObjValues, "obj_values", message.obj_values},
                         {RawEnergies, "raw_energies", message.raw_energies},
                         {BestSampleIdx, "best_sample_idx", message.common.best_sample_idx},
                         {Constraints, "constraints", message.constraints.bytes},
                         {NConstraints, "n_constraints", message.constraints.width},
                         {VariableBounds, "variable_bounds", message.variable_bounds.bytes},
                         {NVariableBounds, "n_variable_bounds", message.variable_bounds.width},
                     }));
    return from_ser_solution_v1(std::move(message));
}

}  // namespace velmora

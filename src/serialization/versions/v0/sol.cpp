#include "serialization/versions/v0/sol.hpp"

#include <algorithm>

#include "serialization/versions/sense.hpp"
#include "serialization/versions/solution_fields.hpp"

namespace velmora {
namespace {

struct BoolVec {
    std::vector<bool> values;
};

struct OptBoolVec {
    std::optional<BoolVec> vector;
};

wire::Status read_into(wire::Reader& reader, wire::WireType type, BoolVec& message) {
    return read_message_field(reader, type, "BoolVec", {{1, "values", message.values}});
}

wire::Status read_into(wire::Reader& reader, wire::WireType type, OptBoolVec& message) {
    return read_message_field(reader, type, "OptBoolVec", {{1, "vector", message.vector}});
}

/// A value for each sample, which counts only if every sample has one.
struct FlaggedValues {
    std::vector<double> values;
    std::vector<bool> is_present;
};

struct SerSolution {
    SolutionFields common;
    std::uint32_t sample_len = 0;
    wire::ByteString bins;
    std::vector<std::int32_t> spins;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    FlaggedValues obj_values;
    FlaggedValues raw_energies;
    std::vector<OptBoolVec> constraints;
    std::vector<OptBoolVec> variable_bounds;
    std::optional<std::string> sense;
};

template <class Cell, class Stored>
Decoded<SampleCol> gather_column(std::span<const Stored> stream, ColumnPlace place, std::size_t samples) {
    std::vector<Cell> values(samples);
    for (std::size_t sample = 0; sample < samples; ++sample) {
        const Stored value = stream[sample * place.peers + place.rank];
        if (!fits_cell<Cell>(value))
            return decode_error("the ", vtype_name(place.vtype), " value ", value, " is out of range");
        values[sample] = static_cast<Cell>(value);
    }
    return SampleCol(place.varid, std::move(values));
}

Decoded<SampleCol> read_column(const SerSolution& message, ColumnPlace place, std::size_t samples) {
    if (samples != 0 && place.varid >= message.sample_len)
        return decode_error("variable ", place.varid, " has no values");
    const std::span bins(reinterpret_cast<const std::uint8_t*>(message.bins.data.data()),
                         message.bins.data.size());
    switch (place.vtype) {
        case Vtype::Binary:
            return gather_column<std::uint8_t>(bins, place, samples);
        case Vtype::Spin:
            return gather_column<std::int8_t>(std::span(message.spins), place, samples);
        case Vtype::Integer:
            return gather_column<std::int64_t>(std::span(message.ints), place, samples);
        default:
            return gather_column<double>(std::span(message.reals), place, samples);
    }
}

std::optional<SharedList<double>> if_all_present(FlaggedValues list, std::uint64_t samples) {
    drop_surplus(list.values, samples);
    drop_surplus(list.is_present, samples);
    if (!std::ranges::all_of(list.is_present, std::identity())) return std::nullopt;
    return std::move(list.values);
}

std::optional<FlagRows> if_all_present(const std::vector<OptBoolVec>& rows, std::uint64_t samples) {
    FlagRows flags;
    for (const OptBoolVec& row : std::span(rows).first(std::min<std::uint64_t>(rows.size(), samples))) {
        if (!row.vector) return std::nullopt;
        flags.push_row(row.vector->values.size(),
                       [&](std::size_t column) { return row.vector->values[column]; });
    }
    return flags;
}

/// The oldest solutions have no sense, but one whose best sample is not its lowest was maximised.
Decoded<Sense> infer_sense(const Solution& solution) {
    if (!solution.best_sample_idx || !solution.obj_values) return Sense::Min;
    const std::optional<double> best = solution.obj_values->get(*solution.best_sample_idx);
    if (!best) return decode_error("the best sample ", *solution.best_sample_idx, " has no objective value");
    for (std::size_t sample = 0; const double value : *solution.obj_values) {
        if (entry_of(solution.feasible, sample++) == true && value < *best) return Sense::Max;
    }
    return Sense::Min;
}

Decoded<Solution> from_ser_solution_v0(SerSolution message) {
    const std::uint64_t samples = message.common.num_samples;
    if (samples != 0 && message.sample_len > message.common.sample_types.data.size())
        return decode_error("the samples are longer than the list of their types");
    Solution solution = TRY(assemble_solution(
        std::move(message.common),
        {message.bins.data.size(), message.spins.size(), message.ints.size(), message.reals.size()},
        [&](ColumnPlace place) { return read_column(message, place, samples); }));
    solution.obj_values = if_all_present(std::move(message.obj_values), samples);
    solution.raw_energies = if_all_present(std::move(message.raw_energies), samples);
    solution.constraints = if_all_present(message.constraints, samples);
    solution.variable_bounds = if_all_present(message.variable_bounds, samples);
    if (solution.constraints && solution.variable_bounds)
        solution.feasible = rows_all_true(*solution.constraints, *solution.variable_bounds);
    solution.sense = TRY(message.sense ? decode_sense(*message.sense) : infer_sense(solution));
    return solution;
}

}  // namespace

Decoded<Solution> decode_ser_solution_v0(wire::Reader& reader) {
    SerSolution message;
    TRY(read_message(reader, "SerSolution",
                     {
                         {1, "num_samples", message.common.num_samples},
                         {2, "sample_len", message.sample_len},
                         {3, "sample_types", message.common.sample_types},
                         {4, "bins", message.bins},
                         {5, "spins", message.spins},
                         {6, "ints", message.ints},
                         {7, "reals", message.reals},
                         {8, "counts", message.common.counts},
                         {9, "obj_values", message.obj_values.values},
                         {10, "has_obj_value", message.obj_values.is_present},
                         {11, "raw_energies", message.raw_energies.values},
                         {12, "has_raw_energy", message.raw_energies.is_present},
                         {13, "best_sample_idx", message.common.best_sample_idx},
                         {14, "timing", message.common.timing},
                         {15, "variable_names", message.common.variable_names},
                         {16, "constraints", message.constraints},
                         {17, "variable_bounds", message.variable_bounds},
                         {18, "sense", message.sense},
                     }));
    return from_ser_solution_v0(std::move(message));
}

}  // namespace velmora

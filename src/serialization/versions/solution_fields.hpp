// What the two versions of `SerSolution` have in common, and the checks that make a solution of it.
#pragma once

#include <array>

#include "core/solution/solution.hpp"
#include "serialization/versions/v0/timing.hpp"

namespace velmora {

/// A number for each kind of column, in the order of `Vtype`.
using PerKind = std::array<std::uint64_t, 4>;

struct SolutionFields {
    std::uint64_t num_samples = 0;
    wire::ByteString sample_types;  ///< A `Vtype` for each variable; a ghost has no column.
    std::vector<std::string> variable_names;
    std::vector<std::uint64_t> counts;
    std::optional<std::uint64_t> best_sample_idx;
    std::optional<wire::Embedded<decode_ser_timing>> timing;
};

/// A list that holds a value for each sample keeps those of the first `samples`; the rest would skew whatever
/// is computed over the list.
template <class List>
void drop_surplus(List& list, std::uint64_t samples) {
    if (list.size() > samples) list.resize(samples);
}

/// Where a column's values are to be found: it is the `rank`-th of the `peers` columns of its kind.
struct ColumnPlace {
    VarId varid;
    Vtype vtype;
    std::size_t rank;
    std::size_t peers;
};

/// A solution with these fields and the columns that `read_column` makes. It is called only once it is
/// certain that `stream_lengths`, the numbers of stored values, suffice for every column.
Decoded<Solution> assemble_solution(SolutionFields fields, const PerKind& stream_lengths,
                                    const std::function<Decoded<SampleCol>(ColumnPlace)>& read_column);

}  // namespace velmora

#include "serialization/versions/solution_fields.hpp"

#include <numeric>

namespace velmora {
namespace {

constexpr std::uint8_t no_column = std::to_underlying(Vtype::Ghost);

Decoded<PerKind> count_columns(std::string_view sample_types) {
    if (!std::in_range<VarId>(sample_types.size()))
        return decode_error("the solution has more variables than an environment can hold");
    PerKind columns{};
    for (const std::uint8_t code : sample_types) {
        if (code > no_column) return decode_error("undefined variable type '", code, '\'');
        if (code != no_column) ++columns[code];
    }
    return columns;
}

Decoded<void> check_sizes(const SolutionFields& fields, const PerKind& columns,
                          const PerKind& stream_lengths) {
    const std::uint64_t samples = fields.num_samples;
    for (std::size_t kind = 0; kind < columns.size(); ++kind) {
        if (columns[kind] != 0 && stream_lengths[kind] / columns[kind] < samples)
            return decode_error("the solution has too few ", vtype_names[kind], " values for ", samples,
                                " samples");
    }
    if (const std::size_t total = std::reduce(columns.begin(), columns.end());
        fields.variable_names.size() != total)
        return decode_error("the solution has ", fields.variable_names.size(), " names for ", total,
                            " columns");
    if (fields.counts.size() < samples)
        return decode_error("the solution has ", fields.counts.size(), " counts for ", samples, " samples");
    if (fields.best_sample_idx >= samples)
        return decode_error("the best sample ", *fields.best_sample_idx, " is not one of the ", samples,
                            " samples");
    return {};
}

}  // namespace

Decoded<Solution> assemble_solution(SolutionFields fields, const PerKind& stream_lengths,
                                    const std::function<Decoded<SampleCol>(ColumnPlace)>& read_column) {
    std::optional<Timing> timing;
    if (fields.timing) timing = TRY(fields.timing->value);
    const PerKind peers = TRY(count_columns(fields.sample_types.data));
    TRY(check_sizes(fields, peers, stream_lengths));

    drop_surplus(fields.counts, fields.num_samples);

    std::vector<SampleCol> columns;
    columns.reserve(fields.variable_names.size());
    PerKind ranks{};
    for (VarId varid = 0; const std::uint8_t code : fields.sample_types.data) {
        if (code != no_column)
            columns.push_back(TRY(read_column({varid, Vtype{code}, ranks[code]++, peers[code]})));
        ++varid;
    }
    return Solution{.samples = std::move(columns),
                    .counts = std::move(fields.counts),
                    .best_sample_idx = fields.best_sample_idx,
                    .timing = timing,
                    .n_samples = fields.num_samples,
                    .variable_names = std::move(fields.variable_names)};
}

}  // namespace velmora

#include <algorithm>
#include <bit>
#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <cmath>

#include "core/solution/builders.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

using TranslationKind = SampleTranslationErr::Kind;

SolutionInputErr length_mismatch(std::string_view what, std::size_t n_samples, std::size_t length) {
    return {SolutionInputErr::Kind::Value,
            concat("the number of samples and the number of ", what, " do not match: num samples is '",
                   n_samples, "', num ", what, " is '", length, '\'')};
}

/// Turns dictionaries into rows of values in column order.
class RowReader {
  public:
    static std::expected<RowReader, VariableNotExistingErr> make(const SampleMaps& data,
                                                                 const NameList& column_names) {
        RowReader reader(data, column_names.size());
        reader.column_of_key_.reserve(data.keys.size());
        for (const VariableKey& key : data.keys) {
            reader.column_of_key_.push_back(column_names.first_position(TRY(variable_key_name(key))));
        }
        return reader;
    }

    /// The row of dictionary `index`, valid until the next call. Each index may be read once.
    std::expected<std::span<const double>, SampleTranslationErr> read(std::size_t index) {
        std::size_t assigned = 0;
        for (std::size_t at = index == 0 ? 0 : data_->ends[index - 1]; at < data_->ends[index]; ++at) {
            const auto [key, value] = data_->entries[at];
            const auto column = column_of_key_[key];
            if (!column) {
                return std::unexpected(SampleTranslationErr{TranslationKind::UnexpectedVariable,
                                                            *variable_key_name(data_->keys[key])});
            }
            row_[*column] = value;
            assigned += std::exchange(last_assigned_by_[*column], index) != index;
        }
        if (assigned != row_.size()) {
            return std::unexpected(SampleTranslationErr{TranslationKind::IncorrectLength});
        }
        return row_;
    }

  private:
    RowReader(const SampleMaps& data, std::size_t width)
        : data_(&data), row_(width), last_assigned_by_(width, data.size()) {}

    const SampleMaps* data_;
    std::vector<std::optional<std::uint32_t>> column_of_key_;
    std::vector<double> row_;
    std::vector<std::size_t> last_assigned_by_;
};

/// Numbers rows in the order of their first appearance. Rows compare as floats: -0.0 equals 0.0, and a row
/// that holds a NaN equals no other.
class DistinctRows {
  public:
    DistinctRows(std::size_t width, std::size_t expected_rows)
        : width_(width), numbers_(expected_rows, Hash{this}, Equal{this}) {
        values_.reserve(width * expected_rows);
    }
    DistinctRows(const DistinctRows&) = delete;
    DistinctRows& operator=(const DistinctRows&) = delete;

    std::size_t number_of(std::span<const double> row) {
        const std::size_t next = hashes_.size();
        values_.insert(values_.end(), row.begin(), row.end());
        hashes_.push_back(hash_of(row));
        // Rows with a NaN stay out of the table, where they would pile up under one hash.
        if (std::ranges::any_of(row, [](double value) { return std::isnan(value); })) return next;
        const auto [number, is_new] = numbers_.insert(next);
        if (!is_new) {
            values_.resize(next * width_);
            hashes_.pop_back();
        }
        return *number;
    }

  private:
    struct Hash {
        const DistinctRows* rows;
        std::size_t operator()(std::size_t number) const { return rows->hashes_[number]; }
    };
    struct Equal {
        const DistinctRows* rows;
        bool operator()(std::size_t a, std::size_t b) const {
            return std::ranges::equal(rows->row(a), rows->row(b));
        }
    };

    static std::size_t hash_of(std::span<const double> row) {
        std::size_t hash = 0;
        // Adding 0.0 turns -0.0 into 0.0.
        for (const double value : row) boost::hash_combine(hash, std::bit_cast<std::uint64_t>(value + 0.0));
        return hash;
    }

    std::span<const double> row(std::size_t number) const {
        return std::span(values_).subspan(number * width_, width_);
    }

    std::size_t width_;
    std::vector<double> values_;
    std::vector<std::size_t> hashes_;
    boost::unordered_flat_set<std::size_t, Hash, Equal> numbers_;
};

}  // namespace

std::expected<void, SolutionInputErr> check_counts_len(
    const std::optional<std::vector<std::uint64_t>>& counts, std::size_t n_samples) {
    if (!counts || counts->size() == n_samples) return {};
    return std::unexpected(length_mismatch("counts", n_samples, counts->size()));
}

std::expected<Solution, SolutionBuildErr> solution_from_dicts(
    const SampleMaps& data, const Environment& environment,
    const std::optional<std::vector<std::uint64_t>>& counts,
    const std::optional<std::vector<double>>& energies) {
    if (data.size() == 0) {
        return std::unexpected(SolutionInputErr{SolutionInputErr::Kind::Shape, "empty data passed."});
    }
    // Room only for as many rows as the entries could fill.
    const std::size_t width = lock_or_panic(environment)->varcount();
    const std::size_t capacity = std::min(data.size(), data.entries.size() / std::max<std::size_t>(width, 1));
    Solution solution = solution_for_environment(environment, capacity);
    RowReader reader = TRY(RowReader::make(data, solution.variable_names));
    DistinctRows distinct(width, capacity);

    for (std::size_t index = 0; index < data.size(); ++index) {
        const auto row = TRY(reader.read(index));
        const std::uint64_t count = counts ? (*counts)[index] : 1;
        if (const std::size_t sample = distinct.number_of(row); sample < solution.n_samples) {
            std::uint64_t& total = solution.counts.edit()[sample];
            if (!__builtin_add_overflow(total, count, &total)) continue;
            return std::unexpected(SolutionInputErr{
                SolutionInputErr::Kind::Overflow, "the counts of equal samples add up to more than 64 bits"});
        }
        if (energies && index >= energies->size()) {
            return std::unexpected(length_mismatch("energies", data.size(), energies->size()));
        }
        const auto energy = energies ? std::optional((*energies)[index]) : std::nullopt;
        TRY(solution_push_sample(solution, row, count, energy));
    }
    return solution;
}

}  // namespace velmora

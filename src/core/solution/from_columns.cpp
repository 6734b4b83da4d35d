#include <array>

#include "core/solution/builders.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

std::unexpected<SolutionInputErr> layout_error(std::string reason) {
    return std::unexpected(SolutionInputErr{SolutionInputErr::Kind::Shape, std::move(reason)});
}

/// Moves the `rank`-th column of a live type out of the layout.
std::optional<SampleCol> take_column(ColumnLayout& layout, Vtype vtype, std::size_t rank, VarId varid) {
    const auto take = [&](auto& columns) {
        return rank < columns.size() ? std::optional(SampleCol(varid, std::move(columns[rank])))
                                     : std::nullopt;
    };
    if (vtype == Vtype::Binary) return take(layout.binary_cols);
    if (vtype == Vtype::Spin) return take(layout.spin_cols);
    if (vtype == Vtype::Integer) return take(layout.int_cols);
    return take(layout.real_cols);
}

}  // namespace

std::expected<Solution, SolutionInputErr> solution_from_columns(ColumnLayout layout) {
    auto& names = layout.variable_names;
    if (names && names->size() != layout.component_types.size()) {
        return layout_error(
            concat("length of variable names and length of component types do not match, is: '",
                   names->size(), "', actual: '", layout.component_types.size(), '\''));
    }

    constexpr std::string_view name_letters = "bsir";
    std::array<std::size_t, name_letters.size()> ranks{};
    Solution solution;
    for (std::size_t position = 0; position < layout.component_types.size(); ++position) {
        const auto mismatch = [&] {
            return layout_error(concat("The number of samples does not match for column ", position));
        };
        std::size_t length = 0;
        if (const Vtype vtype = layout.component_types[position]; vtype != Vtype::Ghost) {
            const std::size_t rank = ranks[std::to_underlying(vtype)]++;
            auto column = take_column(layout, vtype, rank, varid_from_index(position));
            if (!column) return mismatch();
            length = column->size();
            solution.samples.edit().push_back(*std::move(column));
            solution.variable_names.push_back(names ? std::move((*names)[position])
                                                    : concat(name_letters[std::to_underlying(vtype)], rank));
        }
        if (position == 0) solution.n_samples = length;
        if (length != solution.n_samples) return mismatch();
    }

    if (!layout.counts) layout.counts.emplace(solution.n_samples, 1);
    if (layout.counts->size() != solution.n_samples) {
        return layout_error("counts does not match the number of samples given.");
    }
    solution.counts = *std::move(layout.counts);
    return solution;
}

}  // namespace velmora

#include <span>
#include <vector>

#include "core/solution/print/cells.hpp"
#include "core/solution/print/print.hpp"
#include "core/solution/print/sample_order.hpp"
#include "core/solution/print/totals.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

struct Column {
    std::size_t width;
    std::vector<std::string> cells;  ///< The heading, then one for each sample that is shown.
};

using Order = std::span<const std::size_t>;

/// As wide as its widest cell and at least `width`; the heading is cut to fit.
template <class CellOf>
Column make_column(std::string_view heading, std::size_t width, Order order, CellOf cell_of) {
    Column column{width, {""}};
    for (const std::size_t sample : order) {
        column.width = std::max(column.width, column.cells.emplace_back(cell_of(sample)).size());
    }
    column.cells.front() = first_characters(heading, column.width);
    return column;
}

std::vector<Column> metadata_columns(const Solution& solution, Order order, const PrintOptions& options) {
    if (options.show_metadata == MetadataPosition::Hide) return {};
    const auto column = [&](std::string_view label, Metadata field) {
        return make_column(label, label.size(), order, [&](std::size_t sample) {
            return metadata_cell(solution, field, sample, options.cell_width());
        });
    };
    return {column("feas", Metadata::Feasible), column("raw", Metadata::RawEnergy),
            column("obj", Metadata::ObjValue), column("count", Metadata::Count)};
}

/// Those that fit into a line of which `used` characters are taken, and "..." in place of the rest.
std::vector<Column> variable_columns(const Solution& solution, Order order, const PrintOptions& options,
                                     std::size_t used) {
    std::vector<Column> columns;
    for (std::size_t i = 0; i < std::min(solution.variable_names.size(), solution.samples.size()); ++i) {
        const std::string& name = solution.variable_names[i];
        const SampleCol& values = solution.samples[i];
        const std::size_t width = std::max(std::min(options.cell_width(), character_count(name)),
                                           least_column_width(values.vtype()));
        Column column = make_column(name, width, order, [&](std::size_t sample) {
            return value_cell(values, sample, options.cell_width());
        });
        if (used + column.width + 1 > options.max_line_length) {
            Column rest = make_column("", 3, order, [](std::size_t) { return "..."; });
            if (used + rest.width + 1 > options.max_line_length && !columns.empty()) columns.pop_back();
            columns.push_back(std::move(rest));
            break;
        }
        used += column.width + 1;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::string cells_on_line(const std::vector<Column>& columns, std::size_t line) {
    return join(columns, " ",
                [&](const Column& column) { return right_aligned(column.cells[line], column.width); });
}

}  // namespace

std::string print_column_layout(const Solution& solution, const PrintOptions& options) {
    const std::vector<std::size_t> order = print_sample_order(solution, options.max_lines);
    const std::vector<Column> metadata = metadata_columns(solution, order, options);
    std::size_t used = metadata.empty() ? 0 : 1;  // For the bar.
    for (const Column& column : metadata) used += column.width + 1;
    const std::vector<Column> variables = variable_columns(solution, order, options, used);

    std::string text;
    for (std::size_t line = 0; line <= order.size(); ++line) {
        if (line != 0) text += '\n';
        const std::string values = cells_on_line(variables, line);
        const std::string_view gap = line == 0 && variables.empty() ? "" : " ";
        switch (options.show_metadata) {
            case MetadataPosition::Before:
                append(text, cells_on_line(metadata, line), " │", gap, values);
                break;
            case MetadataPosition::After:
                append(text, values, gap, "│ ", cells_on_line(metadata, line));
                break;
            case MetadataPosition::Hide:
                text += values;
        }
    }
    if (order.size() < solution.n_samples) text += "\n...";
    return text + write_solution_totals(solution);
}

}  // namespace velmora

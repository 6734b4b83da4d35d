#include <vector>

#include "core/solution/print/cells.hpp"
#include "core/solution/print/print.hpp"
#include "core/solution/print/sample_order.hpp"
#include "core/solution/print/totals.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

constexpr std::string_view overflow_mark = " ...";

/// The label, then the cells of the first samples.
using Row = std::vector<std::string>;

/// Rows are measured as they are added: each may widen the columns, and lower the limit for the next.
class RowTable {
  public:
    RowTable(const Solution& solution, const PrintOptions& options)
        : solution_(solution),
          options_(options),
          // A cell takes two characters at least, so the last of these overflows any line.
          order_(print_sample_order(solution, options.max_line_length / 2 + 1)),
          limit_(order_.size() + 1) {
        for (std::size_t i = 0; i < std::min<std::size_t>(solution.samples.size(), options.max_lines); ++i) {
            add_variable(i < solution.variable_names.size() ? solution.variable_names[i] : missing_cell,
                         solution.samples[i]);
        }
        if (options.show_metadata != MetadataPosition::Hide) {
            add_metadata("feasible", Metadata::Feasible);
            add_metadata("raw energy", Metadata::RawEnergy);
            add_metadata("objective value", Metadata::ObjValue);
            add_metadata("count", Metadata::Count);
        }
        drop_columns_that_do_not_fit();
    }

    std::string variables_text() const {
        return rows_text(variables_) + (variables_.size() < solution_.samples.size() ? "\n..." : "");
    }

    std::string metadata_text() const { return rows_text(metadata_); }

    std::string rule() const {
        std::string text;
        for (std::size_t i = 0; i < line_length_ + line_end().size(); ++i) text += "─";
        return text;
    }

  private:
    Row start_row(std::string_view label) {
        widths_.front() = std::max(widths_.front(), character_count(label));
        return {std::string(label)};
    }

    /// Appends `cell_at(position)` for as many samples as fit into a line, the label aside.
    template <class CellAt>
    void fill_row(Row& row, CellAt cell_at) {
        std::size_t length = 0;
        for (std::size_t position = 0; position < order_.size() && position <= limit_; ++position) {
            std::string cell = cell_at(position);
            length += cell.size() + 1;
            if (length > options_.max_line_length) {
                limit_ = position;
                return;
            }
            if (widths_.size() == position + 1) widths_.push_back(0);
            widths_[position + 1] = std::max(widths_[position + 1], cell.size());
            row.push_back(std::move(cell));
        }
    }

    void add_variable(std::string_view name, const SampleCol& values) {
        const Vtype vtype = values.vtype();
        Row& row = variables_.emplace_back(start_row(first_characters(name, options_.max_var_name_length)));
        fill_row(row, [&](std::size_t position) {
            const std::size_t width =
                std::max(options_.cell_width(),
                         position + 1 < widths_.size() ? widths_[position + 1] : least_column_width(vtype));
            const std::string cell = value_cell(values, order_[position], width);
            return vtype == Vtype::Binary || vtype == Vtype::Spin ? right_aligned(cell, width) : cell;
        });
    }

    void add_metadata(std::string_view label, Metadata field) {
        label = first_characters(label, options_.max_var_name_length);
        if (label.ends_with(' ')) label.remove_suffix(1);
        fill_row(metadata_.emplace_back(start_row(label)), [&](std::size_t position) {
            return metadata_cell(solution_, field, order_[position], options_.cell_width());
        });
    }

    /// Always leaves room for the overflow mark, and always keeps the labels.
    void drop_columns_that_do_not_fit() {
        std::size_t shown = 1;
        line_length_ = widths_.front();
        while (shown < std::min(limit_, widths_.size()) &&
               line_length_ + 1 + widths_[shown] + overflow_mark.size() <= options_.max_line_length) {
            line_length_ += 1 + widths_[shown++];
        }
        widths_.resize(shown);
    }

    std::string_view line_end() const { return widths_.size() > solution_.n_samples ? "" : overflow_mark; }

    std::string rows_text(const std::vector<Row>& rows) const {
        return join(rows, "\n", [&](const Row& row) {
            std::string line;
            for (std::size_t column = 0; column < widths_.size(); ++column) {
                append(line, column == 0 ? "" : " ", right_aligned(row[column], widths_[column]));
            }
            return line.append(line_end());
        });
    }

    const Solution& solution_;
    const PrintOptions& options_;
    std::vector<std::size_t> order_;
    std::size_t limit_;                   ///< Every row has this many columns at least, counting its label.
    std::vector<std::size_t> widths_{0};  ///< Of the labels, then of each sample.
    std::size_t line_length_ = 0;         ///< Without the overflow mark.
    std::vector<Row> variables_;
    std::vector<Row> metadata_;
};

}  // namespace

std::string print_row_layout(const Solution& solution, const PrintOptions& options) {
    const RowTable table(solution, options);
    std::string text = table.variables_text();
    if (options.show_metadata == MetadataPosition::Before) {
        text = concat(table.metadata_text(), '\n', table.rule(), '\n', text);
    } else if (options.show_metadata == MetadataPosition::After) {
        append(text, '\n', table.rule(), '\n', table.metadata_text());
    }
    return text + write_solution_totals(solution);
}

}  // namespace velmora

// A solution as a text table, best samples first. Widths count characters, and whatever a solution lacks
// is shown as "?".
//
//   sample_order.hpp  which samples come first
//   cells.hpp         the text of a single value
//   totals.hpp        the footer of both layouts
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/solution/solution.hpp"

namespace velmora {

enum class PrintLayout : std::uint8_t { Row, Column };
enum class MetadataPosition : std::uint8_t { Before, After, Hide };

/// The line length is at least 5, and every other limit at least 1.
struct PrintOptions {
    PrintLayout layout = PrintLayout::Column;
    std::uint64_t max_line_length = 80;
    std::uint64_t max_column_length = 5;
    std::uint64_t max_lines = 10;
    std::uint64_t max_var_name_length = 10;
    MetadataPosition show_metadata = MetadataPosition::After;

    /// Cells are padded to this width, so it has to stay within reason.
    std::size_t cell_width() const { return std::min<std::uint64_t>(max_column_length, 65'535); }
};

/// A column for each variable and a line for each sample.
std::string print_column_layout(const Solution& solution, const PrintOptions& options);

/// A line for each variable and a column for each sample.
std::string print_row_layout(const Solution& solution, const PrintOptions& options);

}  // namespace velmora

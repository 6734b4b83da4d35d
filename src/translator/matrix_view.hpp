#pragma once

#include <cstddef>
#include <span>

namespace velmora {

/// A matrix whose `rows * columns` values lie next to each other, row by row or column by column.
template <class Number>
struct MatrixView {
    std::span<const Number> values;
    std::size_t rows;
    std::size_t columns;
    bool is_row_major;

    Number operator()(std::size_t row, std::size_t column) const {
        return values[is_row_major ? row * columns + column : column * rows + row];
    }
};

}  // namespace velmora

#pragma once

#include "py_bindings/binding/numpy.hpp"
#include "translator/matrix_view.hpp"

namespace velmora::py {

/// A TypeError unless the array was contiguous.
template <class Number>
MatrixView<Number> view_of(InputArray<Number, 2>& array) {
    return {array.values(), array.shape()[0], array.shape()[1], array.is_row_major()};
}

/// An argument that is a matrix of float64 or of int64, read in place.
struct NumberMatrix {
    std::variant<BorrowedArray<double, 2>, BorrowedArray<std::int64_t, 2>> array;

    /// Calls `read` with a `MatrixView` of the one type or the other, valid while no Python code runs; a
    /// TypeError unless the array is contiguous.
    template <class Read>
    auto visit(Read read) const {
        return std::visit(
            [&]<class Number>(const BorrowedArray<Number, 2>& held) {
                return held.read([&](std::span<const Number> values, const auto& shape, bool is_row_major) {
                    return read(MatrixView<Number>{values, shape[0], shape[1], is_row_major});
                });
            },
            array);
    }
};

template <>
struct Converter<NumberMatrix> {
    static NumberMatrix from(const Object& object) {
        return {extract_one_of<BorrowedArray<double, 2>, BorrowedArray<std::int64_t, 2>>(
            object, "NumberMatrix", {"F64", "I64"})};
    }
};

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/numpy.hpp"
#include "translator/matrix_view.hpp"

namespace velmora::py {

/// A TypeError unless the array was contiguous.
template <template <class, std::size_t> class Array, class Number>
MatrixView<Number> view_of(Array<Number, 2>& array) {
    return {array.values(), array.shape()[0], array.shape()[1], array.is_row_major()};
}

/// An argument that is a matrix of float64 or of int64, held as an `InputArray` or an `ArrayAtCall`.
template <template <class, std::size_t> class Array>
struct NumberMatrixOf {
    std::variant<Array<double, 2>, Array<std::int64_t, 2>> array;

    /// Calls `read` with a `MatrixView` of the one type or the other.
    template <class Read>
    auto visit(Read read) {
        return std::visit([&](auto& held) { return read(view_of(held)); }, array);
    }
};

using NumberMatrix = NumberMatrixOf<InputArray>;
using NumberMatrixAtCall = NumberMatrixOf<ArrayAtCall>;

template <>
struct Converter<NumberMatrix> {
    static NumberMatrix from(const Object& object) {
        return {extract_one_of<InputArray<double, 2>, InputArray<std::int64_t, 2>>(object, "NumberMatrix",
                                                                                   {"F64", "I64"})};
    }
};

template <>
struct Converter<NumberMatrixAtCall> {
    static NumberMatrixAtCall from(const Object& object, const LaterArguments& later) {
        return {extract_one_of<ArrayAtCall<double, 2>, ArrayAtCall<std::int64_t, 2>>(object, "NumberMatrix",
                                                                                     {"F64", "I64"}, later)};
    }
};

}  // namespace velmora::py

// NumPy arrays in and out. NumPy is loaded when the first array is made or read; its headers stay inside
// numpy.cpp, and one binary serves NumPy 1.26 and 2.x.
//
//     Object array = make_array(std::span(values));     a new one-dimensional array
//     void set(Self& self, InputArray<double, 2> matrix)  a parameter that takes a copy of a float64 matrix
//     ArrayAtCall<double, 2> matrix                        one that is read in place when that is safe
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "py_bindings/binding/convert.hpp"
#include "utils/grow.hpp"

namespace velmora::py {
namespace detail {

enum class Dtype : std::uint8_t { Bool, Int32, Int64, UInt64, Float64 };

consteval Dtype dtype_of(Type<bool>) { return Dtype::Bool; }
consteval Dtype dtype_of(Type<std::int32_t>) { return Dtype::Int32; }
consteval Dtype dtype_of(Type<std::int64_t>) { return Dtype::Int64; }
consteval Dtype dtype_of(Type<std::uint64_t>) { return Dtype::UInt64; }
consteval Dtype dtype_of(Type<double>) { return Dtype::Float64; }

struct NewArray {
    Object object;
    void* data;
};

/// Row-major, its elements not yet set.
NewArray new_array(Dtype dtype, std::span<const std::size_t> shape);

/// Valid only until Python code runs.
struct ArrayMemory {
    const void* data;  ///< Possibly unaligned.
    std::size_t size;
    bool is_row_major;
    bool is_column_major;
};

/// Fills in `shape`. A TypeError unless the object is an array of that dtype with as many dimensions.
ArrayMemory array_memory(const Object& object, Dtype dtype, std::span<std::size_t> shape);

/// The elements of contiguous memory, written once: a large copy is advised for large pages, and an aligned
/// one is not cleared first.
template <class T>
std::vector<T> copy_of(const ArrayMemory& memory) {
    std::vector<T> values;
    reserve_advised(values, memory.size);
    const auto* data = static_cast<const T*>(memory.data);
    if (reinterpret_cast<std::uintptr_t>(data) % alignof(T) == 0) {
        values.assign(data, data + memory.size);
    } else {
        values.resize(memory.size);
        if (memory.size != 0) std::memcpy(values.data(), memory.data, memory.size * sizeof(T));
    }
    return values;
}

}  // namespace detail

/// A new one-dimensional array of the elements `element_at(0)`, ..., `element_at(size - 1)`.
template <class T, class ElementAt>
Object make_array(std::size_t size, ElementAt element_at) {
    auto [array, data] = detail::new_array(detail::dtype_of(Type<T>{}), std::array{size});
    for (std::size_t i = 0; i < size; ++i) static_cast<T*>(data)[i] = element_at(i);
    return std::move(array);
}

/// A new one-dimensional array with a copy of a vector, a span or the like.
template <std::ranges::sized_range Range>
Object make_array(const Range& values) {
    using T = std::ranges::range_value_t<Range>;
    auto [array, data] = detail::new_array(detail::dtype_of(Type<T>{}), std::array{std::size(values)});
    std::copy(values.begin(), values.end(), static_cast<T*>(data));
    return std::move(array);
}

/// A new row-major float64 matrix, whose elements `fill` sets through a span.
template <class Fill>
Object make_matrix(std::size_t rows, std::size_t columns, Fill fill) {
    auto [array, data] = detail::new_array(detail::Dtype::Float64, std::array{rows, columns});
    fill(std::span(static_cast<double*>(data), rows * columns));
    return std::move(array);
}

/// An array argument with exactly this element type and number of dimensions. Its elements are copied while
/// it is converted, so nothing that Python code does to the array afterwards matters.
template <class T, std::size_t dimensions>
class InputArray {
  public:
    explicit InputArray(const Object& object) {
        const auto memory = detail::array_memory(object, detail::dtype_of(Type<T>{}), shape_);
        is_row_major_ = memory.is_row_major;
        if (memory.is_row_major || memory.is_column_major) values_ = detail::copy_of<T>(memory);
    }

    const std::array<std::size_t, dimensions>& shape() const { return shape_; }
    bool is_row_major() const { return is_row_major_; }

    /// The elements in the order of the array's memory; a TypeError when that was not contiguous.
    std::vector<T>& values() {
        if (!values_) throw PyError(PyExc_TypeError, "The given array is not contiguous");
        return *values_;
    }

  private:
    std::array<std::size_t, dimensions> shape_{};
    bool is_row_major_;
    std::optional<std::vector<T>> values_;
};

template <class T, std::size_t dimensions>
struct Converter<InputArray<T, dimensions>> {
    static InputArray<T, dimensions> from(const Object& object) { return InputArray<T, dimensions>(object); }
};

/// An array argument like `InputArray`, whose elements are those of the call, but read where they lie when
/// nothing can change them before they are read: when converting the arguments after it is sure to run no
/// Python code (`is_inert` in convert.hpp). The function that takes one must read it before it runs Python
/// code itself or makes an object that the collector tracks, whose making can run a collection and with it
/// finalizers. Otherwise, and when the memory is not aligned, the elements are copied as the argument is
/// converted.
template <class T, std::size_t dimensions>
class ArrayAtCall {
  public:
    ArrayAtCall(const Object& object, const LaterArguments& later) {
        const auto memory = detail::array_memory(object, detail::dtype_of(Type<T>{}), shape_);
        is_row_major_ = memory.is_row_major;
        is_contiguous_ = memory.is_row_major || memory.is_column_major;
        if (!is_contiguous_) return;
        const auto* data = static_cast<const T*>(memory.data);
        if (reinterpret_cast<std::uintptr_t>(data) % alignof(T) == 0 && later.are_inert()) {
            array_ = object;
            values_ = {data, memory.size};
        } else {
            copy_ = detail::copy_of<T>(memory);
            values_ = copy_;
        }
    }

    const std::array<std::size_t, dimensions>& shape() const { return shape_; }
    bool is_row_major() const { return is_row_major_; }

    /// The elements in the order of the array's memory; a TypeError when that was not contiguous.
    std::span<const T> values() const {
        if (!is_contiguous_) throw PyError(PyExc_TypeError, "The given array is not contiguous");
        return values_;
    }

  private:
    std::array<std::size_t, dimensions> shape_{};
    bool is_row_major_;
    bool is_contiguous_;
    Object array_;         ///< Held while its memory is read in place.
    std::vector<T> copy_;  ///< Its buffer stays where it is when the argument moves.
    std::span<const T> values_;
};

template <class T, std::size_t dimensions>
struct Converter<ArrayAtCall<T, dimensions>> {
    static ArrayAtCall<T, dimensions> from(const Object& object, const LaterArguments& later) {
        return {object, later};
    }
};

}  // namespace velmora::py

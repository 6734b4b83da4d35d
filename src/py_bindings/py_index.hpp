// Integers that must not be negative: counts, limits, and positions used as keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

/// An integer argument whose negative values are a ValueError rather than an OverflowError.
struct NonNegative {
    std::uint64_t value;
};

template <>
struct Converter<NonNegative> {
    static NonNegative from(const Object& object);
};

std::vector<std::uint64_t> values_of(const std::vector<NonNegative>& numbers);

/// The key as a 64-bit integer, or TypeError "unsupported type for indexing".
std::int64_t integer_key(const Object& key);

/// There is no counting from the end: a negative index is a ValueError.
std::uint64_t position_of(std::int64_t index);

/// IndexError "Index 3 out of bounds"
PyError out_of_bounds_error(std::string_view index);

}  // namespace velmora::py

#include "py_bindings/py_index.hpp"

#include "py_bindings/py_exceptions.hpp"
#include "utils/text.hpp"

namespace velmora::py {

NonNegative Converter<NonNegative>::from(const Object& object) {
    const Object integer = Object::steal(running_python([&] { return PyNumber_Index(object.get()); }));
    __int128 value = 0;
#if PY_VERSION_HEX >= 0x030D0000
    // The bytes that the value needs, which may be more than it was given: the text is the one of 3.11.
    const auto needed = check_status(
        PyLong_AsNativeBytes(integer.get(), &value, sizeof value, Py_ASNATIVEBYTES_NATIVE_ENDIAN));
    if (needed > Py_ssize_t{sizeof value}) throw PyError(PyExc_OverflowError, "int too big to convert");
#else
    // 3.11 has no public call that fills a 128-bit integer; this one took another argument from 3.13 on.
    check_status(_PyLong_AsByteArray(reinterpret_cast<PyLongObject*>(integer.get()),
                                     reinterpret_cast<unsigned char*>(&value), sizeof value, PY_LITTLE_ENDIAN,
                                     1));
#endif
    if (value < 0) throw negative_number_error(integer.str());
    if (value > UINT64_MAX) detail::throw_out_of_range();
    return {static_cast<std::uint64_t>(value)};
}

std::vector<std::uint64_t> values_of(const std::vector<NonNegative>& numbers) {
    const auto values = std::views::transform(numbers, &NonNegative::value);
    return {values.begin(), values.end()};
}

std::int64_t integer_key(const Object& key) {
    const auto index = try_index(key);
    if (!index) throw PyError(PyExc_TypeError, "unsupported type for indexing");
    return *index;
}

std::uint64_t position_of(std::int64_t index) {
    if (index < 0) throw negative_number_error(index);
    return index;
}

PyError out_of_bounds_error(std::string_view index) {
    return {PyExc_IndexError, concat("Index ", index, " out of bounds")};
}

}  // namespace velmora::py

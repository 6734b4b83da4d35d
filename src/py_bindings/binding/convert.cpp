#include "py_bindings/binding/convert.hpp"

#include "utils/text.hpp"

namespace velmora::py {
namespace {

/// Nothing when the interpreter's conversion has failed, which leaves its error pending.
template <class T>
std::optional<T> converted(T (*conversion)(PyObject*), const Object& object) {
    const T value = running_python([&] { return conversion(object.get()); });
    if (value == static_cast<T>(-1) && PyErr_Occurred()) return std::nullopt;
    return value;
}

template <class T>
T converted_or_throw(T (*conversion)(PyObject*), const Object& object) {
    if (const auto value = converted(conversion, object)) return *value;
    throw PyError::fetch();
}

template <class T>
std::optional<T> converted_or_drop(T (*conversion)(PyObject*), const Object& object) {
    const auto value = converted(conversion, object);
    if (!value) drop_ordinary_error();
    return value;
}

}  // namespace

void append_to_list(const Object& list, const Object& item) {
    check_status(PyList_Append(list.get(), item.get()));
}

std::optional<double> try_float(const Object& object, ConversionFailed failed) {
    if (PyFloat_Check(object.get())) return PyFloat_AS_DOUBLE(object.get());
    const bool is_int = PyLong_CheckExact(object.get());
    const PyNumberMethods* number = Py_TYPE(object.get())->tp_as_number;
    if (!is_int && (!number || (!number->nb_float && !number->nb_index))) return std::nullopt;
    const auto value = converted(is_int ? PyLong_AsDouble : PyFloat_AsDouble, object);
    if (value) return value;
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw PyError::fetch();
    if (failed) {
        failed(object, PyError::fetch());
    } else {
        PyErr_Clear();
    }
    return std::nullopt;
}

std::optional<std::int64_t> try_index(const Object& object) {
    if (!PyIndex_Check(object.get())) return std::nullopt;
    return converted_or_drop(PyLong_AsLong, object);
}

std::int64_t detail::signed_from(const Object& object) { return converted_or_throw(PyLong_AsLong, object); }

std::uint64_t detail::unsigned_from(const Object& object) {
    const Object integer = Object::steal(running_python([&] { return PyNumber_Index(object.get()); }));
    return converted_or_throw(PyLong_AsUnsignedLongLong, integer);
}

void detail::throw_out_of_range() {
    throw PyError(PyExc_OverflowError, "out of range integral type conversion attempted");
}

void detail::require_sequence(const Object& object) {
    if (PyUnicode_Check(object.get())) throw PyError(PyExc_TypeError, "Can't extract `str` to `Vec`");
    if (!PySequence_Check(object.get())) throw conversion_error(object, "Sequence");
}

void detail::require_tuple(const Object& object, std::size_t length) {
    if (!PyTuple_Check(object.get())) throw conversion_error(object, "PyTuple");
    const Py_ssize_t actual = PyTuple_GET_SIZE(object.get());
    if (std::cmp_equal(actual, length)) return;
    throw PyError(PyExc_ValueError,
                  concat("expected tuple of length ", length, ", but got tuple of length ", actual));
}

void detail::throw_no_alternative(std::string_view name, std::span<const std::string_view> alternatives,
                                  std::span<const PyError> failures) {
    std::string message = concat("failed to extract enum ", name, " ('", join(alternatives, " | "), "')");
    for (std::size_t i = 0; i < failures.size(); ++i) {
        append(message, "\n- variant ", alternatives[i], " (", alternatives[i],
               "): ", failures[i].description_with_causes());
    }
    throw PyError(PyExc_TypeError, std::move(message));
}

PyError field_error(std::string_view field, const PyError& cause) {
    if (!cause.matches(PyExc_Exception)) return cause;
    return PyError(PyExc_TypeError, concat("failed to extract field ", field)).caused_by(cause);
}

bool Converter<bool>::from(const Object& object) {
    if (PyBool_Check(object.get())) return object.get() == Py_True;
    const std::string_view type = Py_TYPE(object.get())->tp_name;
    if (type == "numpy.bool" || type == "numpy.bool_") return object.truth();
    throw conversion_error(object, "PyBool");
}

double Converter<double>::from(const Object& object) {
    if (PyFloat_CheckExact(object.get())) return PyFloat_AS_DOUBLE(object.get());
    return converted_or_throw(PyLong_CheckExact(object.get()) ? PyLong_AsDouble : PyFloat_AsDouble, object);
}

std::string_view Converter<std::string_view>::from(const Object& object) {
    if (!PyUnicode_Check(object.get())) throw conversion_error(object, "PyString");
    return str_view(object);
}

Bytes Converter<Bytes>::from(const Object& object) {
    if (!PyBytes_Check(object.get())) throw conversion_error(object, "PyBytes");
    return {{PyBytes_AS_STRING(object.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(object.get()))}};
}

}  // namespace velmora::py

// Native values to and from Python objects: `to_python(value)` and `extract<T>(object)`.
//
// Both go through `Converter<T>`, which has `to`, `from` or both; specialise it to teach the layer a type.
// A converter's `is_inert(object)` tells when converting the object runs no Python code (see `is_inert`).
// A typed error is raised as the `PyError` that `to_py_error(error)`, found next to the error's type, gives.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <ranges>
#include <tuple>
#include <variant>
#include <vector>

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

template <class T>
struct Converter;

template <class T>
Object to_python(T&& value) {
    return Converter<std::decay_t<T>>::to(std::forward<T>(value));
}

template <class T>
T extract(const Object& object) {
    return Converter<T>::from(object);
}

/// Whether converting the object to T is sure to run no Python code, nor to make an object that the
/// collector tracks, whose making can run a collection and with it finalizers: so the conversion cannot
/// change what an argument before it holds. A failing conversion may, but then the call fails. A converter
/// says so with `is_inert`; one that does not is taken to run Python code.
template <class T>
bool is_inert(const Object& object) {
    if constexpr (requires { Converter<T>::is_inert(object); }) {
        return Converter<T>::is_inert(object);
    } else {
        return false;
    }
}

/// What a converter with `from(object, later)` may ask: whether the arguments after its own are inert.
class LaterArguments {
  public:
    template <class Check>
    explicit LaterArguments(const Check& check)
        : check_(&check),
          are_inert_([](const void* check) { return (*static_cast<const Check*>(check))(); }) {}

    bool are_inert() const { return are_inert_(check_); }

  private:
    const void* check_;
    bool (*are_inert_)(const void*);
};

/// A parameter whose converter reads its object in place when nothing can change it before it is read.
template <class T>
concept ReadsAtCall =
    requires(const Object& object, const LaterArguments& later) { Converter<T>::from(object, later); };

template <class Error>
[[noreturn, gnu::cold]] void raise(const Error& error) {
    throw to_py_error(error);
}

template <class... Errors>
[[noreturn, gnu::cold]] void raise(const std::variant<Errors...>& error) {
    throw std::visit([](const auto& each) { return to_py_error(each); }, error);
}

template <class T, class Error>
T or_raise(std::expected<T, Error> result) {
    if (!result) raise(result.error());
    if constexpr (!std::is_void_v<T>) return *std::move(result);
}

template <class... Arguments>
Object call(const Object& callable, Arguments&&... arguments) {
    const std::array<Object, sizeof...(Arguments)> objects{to_python(std::forward<Arguments>(arguments))...};
    return callable.call(objects);
}

template <class... Items>
Object make_tuple(Items&&... items) {
    std::array<Object, sizeof...(Items)> objects{to_python(std::forward<Items>(items))...};
    Object tuple = Object::steal(PyTuple_New(sizeof...(Items)));
    for (std::size_t i = 0; Object& object : objects) PyTuple_SET_ITEM(tuple.get(), i++, object.release());
    return tuple;
}

void append_to_list(const Object& list, const Object& item);

/// A list of what `convert` makes of the items.
template <std::ranges::input_range Range, class Convert = std::identity>
Object make_list(Range&& items, Convert convert = {}) {
    Object list = Object::steal(PyList_New(0));
    for (auto&& item : items) append_to_list(list, to_python(convert(item)));
    return list;
}

inline Object make_dict() { return Object::steal(PyDict_New()); }

/// Calls `visit(key, value)` for each entry of a dict, in order; a TypeError for any other object.
template <class Visit>
void for_each_dict_item(const Object& dict, Visit visit) {
    if (!PyDict_Check(dict.get())) throw conversion_error(dict, "PyDict");
    const Py_ssize_t size = PyDict_GET_SIZE(dict.get());
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    for (Py_ssize_t position = 0; PyDict_Next(dict.get(), &position, &key, &value);) {
        visit(Object::borrow(key), Object::borrow(value));
        if (PyDict_GET_SIZE(dict.get()) != size) {
            throw PyError(PyExc_RuntimeError, "dictionary changed size during iteration");
        }
    }
}

/// Sees the object and the `Exception` that its conversion raised; may throw.
using ConversionFailed = void (*)(const Object& object, const PyError& raised);

/// The object as a float, if Python can make one of it. A conversion that raises is shown to `failed`.
std::optional<double> try_float(const Object& object, ConversionFailed failed = nullptr);
/// The object as a 64-bit integer, if it is an integer in that range.
std::optional<std::int64_t> try_index(const Object& object);

/// What an operator answers to leave the operation to the other operand.
struct NotImplemented {};

/// The contents of a bytes object, valid while the object lives.
struct Bytes {
    std::string_view data;
};

namespace detail {

std::int64_t signed_from(const Object& object);
std::uint64_t unsigned_from(const Object& object);
[[noreturn]] void throw_out_of_range();
void require_sequence(const Object& object);
void require_tuple(const Object& object, std::size_t length);
[[noreturn]] void throw_no_alternative(std::string_view name, std::span<const std::string_view> alternatives,
                                       std::span<const PyError> failures);

}  // namespace detail

template <PythonClass T>
struct Converter<T> {
    static Object to(T value) { return make_instance(std::move(value)); }
    static T from(const Object& object) { return *Ref<T>(object); }
    static bool is_inert(const Object&) { return true; }
};

template <class T>
struct Converter<Borrow<T>> {
    static Object to(const Borrow<T>& borrow) { return borrow.object(); }
    static Borrow<T> from(const Object& object) { return Borrow<T>(object); }
};

template <>
struct Converter<Object> {
    static Object to(Object object) { return object; }
    static Object from(const Object& object) { return object; }
};

template <>
struct Converter<NotImplemented> {
    static Object to(NotImplemented) { return Object::borrow(Py_NotImplemented); }
};

/// Only a bool or NumPy's bool scalar is one.
template <>
struct Converter<bool> {
    static Object to(bool value) { return Object::borrow(value ? Py_True : Py_False); }
    static bool from(const Object& object);
};

template <std::integral T>
struct Converter<T> {
    static Object to(T value) {
        return Object::steal(std::is_signed_v<T> ? PyLong_FromLongLong(value)
                                                 : PyLong_FromUnsignedLongLong(value));
    }
    static T from(const Object& object) {
        if constexpr (std::same_as<T, std::uint64_t>) {
            return detail::unsigned_from(object);
        } else {
            const std::int64_t value = detail::signed_from(object);
            if (!std::in_range<T>(value)) detail::throw_out_of_range();
            return static_cast<T>(value);
        }
    }
};

template <>
struct Converter<double> {
    static Object to(double value) { return Object::steal(PyFloat_FromDouble(value)); }
    static double from(const Object& object);
    static bool is_inert(const Object& object) {
        return PyFloat_CheckExact(object.get()) || PyLong_CheckExact(object.get());
    }
};

/// The view is valid while the object lives, so it suits a parameter but not the items of a list.
template <>
struct Converter<std::string_view> {
    static Object to(std::string_view text) { return make_str(text); }
    static std::string_view from(const Object& object);
    static bool is_inert(const Object& object) { return PyUnicode_CheckExact(object.get()); }
};

template <>
struct Converter<const char*> : Converter<std::string_view> {};

template <>
struct Converter<std::string> {
    static Object to(std::string_view text) { return make_str(text); }
    static std::string from(const Object& object) { return std::string(extract<std::string_view>(object)); }
    static bool is_inert(const Object& object) { return PyUnicode_CheckExact(object.get()); }
};

template <>
struct Converter<Bytes> {
    static Bytes from(const Object& object);
};

template <class T>
struct Converter<std::optional<T>> {
    static Object to(std::optional<T> value) { return value ? to_python(*std::move(value)) : Object::none(); }
    static std::optional<T> from(const Object& object) {
        if (object.is_none()) return std::nullopt;
        return extract<T>(object);
    }
    static bool is_inert(const Object& object) { return object.is_none() || py::is_inert<T>(object); }
};

/// A parameter with the default `...`: empty when it is left out, while None is converted like any object.
template <class T>
struct Omittable : std::optional<T> {};

template <class T>
struct Converter<Omittable<T>> {
    static Omittable<T> from(const Object& object) { return {extract<T>(object)}; }
};

/// A list on the way out; any sequence but a str on the way in.
template <class T>
struct Converter<std::vector<T>> {
    static Object to(const std::vector<T>& items) { return make_list(items); }
    static std::vector<T> from(const Object& object) {
        detail::require_sequence(object);
        std::vector<T> items;
        if (is_list_or_tuple(object)) {
            // What their iterators give, also while a conversion changes a list, without making one.
            for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(object.get()); ++i)
                items.push_back(extract<T>(Object::borrow(PySequence_Fast_GET_ITEM(object.get(), i))));
            return items;
        }
        const Object iterator = object.iter();
        while (const Object item = iterator.next()) items.push_back(extract<T>(item));
        return items;
    }
    static bool is_inert(const Object& object) {
        if (!is_list_or_tuple(object)) return false;
        for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(object.get()); ++i) {
            if (!py::is_inert<T>(Object::borrow(PySequence_Fast_GET_ITEM(object.get(), i)))) return false;
        }
        return true;
    }

  private:
    static bool is_list_or_tuple(const Object& object) {
        return PyList_CheckExact(object.get()) || PyTuple_CheckExact(object.get());
    }
};

template <class First, class Second>
struct Converter<std::pair<First, Second>> {
    static Object to(std::pair<First, Second> pair) {
        return py::make_tuple(std::move(pair.first), std::move(pair.second));
    }
    static std::pair<First, Second> from(const Object& object) {
        detail::require_tuple(object, 2);
        return {extract<First>(Object::borrow(PyTuple_GET_ITEM(object.get(), 0))),
                extract<Second>(Object::borrow(PyTuple_GET_ITEM(object.get(), 1)))};
    }
};

template <class... Alternatives>
struct Converter<std::variant<Alternatives...>> {
    static Object to(std::variant<Alternatives...> value) {
        return std::visit([](auto& held) { return to_python(std::move(held)); }, value);
    }
};

template <class T, class Error>
struct Converter<std::expected<T, Error>> {
    static Object to(std::expected<T, Error> result) {
        if (!result) raise(result.error());
        if constexpr (std::is_void_v<T>) {
            return Object::none();
        } else {
            return to_python(*std::move(result));
        }
    }
};

/// TypeError "failed to extract field <field>", with its cause. KeyboardInterrupt and its like stay as they
/// are.
[[gnu::cold]] PyError field_error(std::string_view field, const PyError& cause);

/// The first of the alternatives that the object converts to, or a TypeError with the reason of each. A
/// failed attempt costs an exception, so a hot caller looks at the object's type first. `more` goes to
/// each converter after the object.
template <class... Alternatives, class... More>
std::variant<Alternatives...> extract_one_of(
    const Object& object, std::string_view name,
    const std::array<std::string_view, sizeof...(Alternatives)>& names, const More&... more) {
    std::optional<std::variant<Alternatives...>> value;
    std::vector<PyError> failures;
    const auto attempt = [&]<class T>(Type<T>) {
        try {
            value.emplace(std::in_place_type<T>, Converter<T>::from(object, more...));
        } catch (const PyError& error) {
            if (!error.matches(PyExc_Exception)) throw;
            failures.push_back(error);
        }
        return value.has_value();
    };
    if (!(attempt(Type<Alternatives>{}) || ...)) detail::throw_no_alternative(name, names, failures);
    return *std::move(value);
}

}  // namespace velmora::py

// Calling a typed function with Python objects as its arguments.
//
// A parameter `const T&` or `T&` of a class's payload borrows the object, shared or exclusively, until the
// call ends. Any other parameter is converted by `extract`, or, when its type `ReadsAtCall`, told how to
// learn whether the arguments after it are inert. Conversions run from left to right.
#pragma once

#include <tuple>

#include "py_bindings/binding/convert.hpp"

namespace velmora::py::detail {

/// Throws `error`, a TypeError with the parameter's name in front.
[[noreturn, gnu::cold]] void throw_for_parameter(const PyError& error, std::string_view name);

template <class Parameter>
struct Argument {
    using Held = std::remove_cvref_t<Parameter>;

    static bool is_acceptable(PyObject*) { return true; }
    /// An argument left out converts to nothing.
    static bool is_inert(PyObject* object) { return !object || py::is_inert<Held>(Object::borrow(object)); }
    static Held hold(PyObject* object) {
        if constexpr (std::default_initializable<Held>) {
            if (!object) return Held{};
        }
        return extract<Held>(Object::borrow(object));
    }
    static Held hold(PyObject* object, const LaterArguments& later) {
        return Converter<Held>::from(Object::borrow(object), later);
    }
    static Held&& pass(Held& held) { return std::move(held); }
};

template <class T>
    requires PythonClass<std::remove_const_t<T>>
struct Argument<T&> {
    using Held = Borrow<T>;

    static bool is_acceptable(PyObject* object) { return Held::is_possible(Object::borrow(object)); }
    static bool is_inert(PyObject*) { return true; }
    static Held hold(PyObject* object) { return Held(Object::borrow(object)); }
    static T& pass(Held& held) { return *held; }
};

template <PythonClass T>
struct Argument<T> : Argument<const T&> {};

/// A receiver has no name, and its errors stay as they are. `later_are_inert()` tells whether the arguments
/// after this one are inert.
template <class Parameter, class LaterAreInert>
[[gnu::always_inline]] inline auto hold_argument(PyObject* object, std::string_view name,
                                                 const LaterAreInert& later_are_inert) {
    try {
        if constexpr (ReadsAtCall<typename Argument<Parameter>::Held>) {
            return Argument<Parameter>::hold(object, LaterArguments(later_are_inert));
        } else {
            return Argument<Parameter>::hold(object);
        }
    } catch (const PyError& error) {
        throw_for_parameter(error, name);
    }
}

template <class Function>
struct Caller;

template <class Result, class... Parameters, bool is_noexcept>
struct Caller<Result (*)(Parameters...) noexcept(is_noexcept)> {
    static constexpr std::size_t arity = sizeof...(Parameters);
    using Objects = std::array<PyObject*, arity>;

    /// Whether every payload among the parameters can be borrowed.
    static bool accepts(const Objects& objects) {
        std::size_t i = 0;
        return (Argument<Parameters>::is_acceptable(objects[i++]) && ...);
    }

    /// `names` belong to the last parameters. `finish` gets the result while the borrows still hold.
    template <auto function, class Finish>
    [[gnu::always_inline]] static auto call(const Objects& objects, std::span<const std::string_view> names,
                                            Finish finish) {
        return call<function>(objects, names, finish, std::make_index_sequence<arity>());
    }

  private:
    template <std::size_t position, std::size_t... i>
    static bool are_inert_after(const Objects& objects, std::index_sequence<i...>) {
        return ((i <= position || Argument<Parameters>::is_inert(objects[i])) && ...);
    }

    template <auto function, class Finish, std::size_t... i>
    [[gnu::always_inline]] static auto call(const Objects& objects, std::span<const std::string_view> names,
                                            Finish finish, std::index_sequence<i...>) {
        [[maybe_unused]] const std::size_t unnamed = arity - names.size();
        [[maybe_unused]] std::tuple<typename Argument<Parameters>::Held...> held{hold_argument<Parameters>(
            objects[i], i < unnamed ? std::string_view() : names[i - unnamed],
            [&] { return are_inert_after<i>(objects, std::make_index_sequence<arity>()); })...};
        if constexpr (std::is_void_v<Result>) {
            function(Argument<Parameters>::pass(std::get<i>(held))...);
            return finish(Object::none());
        } else {
            return finish(function(Argument<Parameters>::pass(std::get<i>(held))...));
        }
    }
};

/// Functions and lambdas without captures alike.
template <auto function>
using CallerOf = Caller<decltype(+function)>;

/// The result of `function` as a Python object.
template <auto function>
[[gnu::always_inline]] inline Object invoke(const typename CallerOf<function>::Objects& objects,
                                            std::span<const std::string_view> names = {}) {
    return CallerOf<function>::template call<function>(objects, names, []<class Result>(Result&& result) {
        return to_python(std::forward<Result>(result));
    });
}

/// The native result of `function`, its typed error raised.
template <auto function>
[[gnu::always_inline]] inline auto invoke_native(const typename CallerOf<function>::Objects& objects,
                                                 std::span<const std::string_view> names = {}) {
    return CallerOf<function>::template call<function>(objects, names, [](auto result) {
        if constexpr (requires { result.error(); }) {
            return or_raise(std::move(result));
        } else {
            return result;
        }
    });
}

}  // namespace velmora::py::detail

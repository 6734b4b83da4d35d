// Constructors, methods, properties and class attributes, each declared by a function and a text.
#pragma once

#include "py_bindings/binding/guard.hpp"
#include "py_bindings/binding/invoke.hpp"
#include "py_bindings/binding/signature.hpp"

namespace velmora::py {
namespace detail {

template <Literal text>
const Signature& signature_of() {
    static const Signature signature(text.view());
    return signature;
}

template <auto function, Literal text, std::size_t receivers>
PyObject* call_method(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywords) {
    static_assert(CallerOf<function>::arity == receivers + parameter_count(text.view()));
    return guarded_call([&] {
        const Signature& signature = signature_of<text>();
        typename CallerOf<function>::Objects objects{};
        if constexpr (receivers != 0) objects[0] = self;
        signature.bind(std::span(objects).subspan(receivers), arguments, count, keywords);
        return invoke<function>(objects, signature.names()).release();
    });
}

template <auto function, Literal text>
PyObject* call_constructor(PyObject* type, PyObject* const* arguments, std::size_t count,
                           PyObject* keywords) {
    static_assert(CallerOf<function>::arity == parameter_count(text.view()));
    return guarded_call([&] {
        const Signature& signature = signature_of<text>();
        typename CallerOf<function>::Objects objects{};
        signature.bind(objects, arguments, PyVectorcall_NARGS(count), keywords);
        auto payload = invoke_native<function>(objects, signature.names());
        return make_instance(std::move(payload), reinterpret_cast<PyTypeObject*>(type)).release();
    });
}

template <auto function>
PyObject* call_getter(PyObject* self, void*) {
    return guarded_call([&] { return invoke<function>({self}).release(); });
}

template <auto function, Literal parameter>
int call_setter(PyObject* self, PyObject* value, void*) {
    return guarded_call([&] {
        if (!value) throw PyError(PyExc_AttributeError, "can't delete attribute");
        invoke<function>({self, value}, std::array{parameter.view()});
        return 0;
    });
}

template <auto function, Literal text, std::size_t receivers>
Member callable(std::string_view doc, int flags) {
    return {Member::Kind::Method, text.view(), doc, METH_FASTCALL | METH_KEYWORDS | flags,
            reinterpret_cast<void*>(call_method<function, text, receivers>)};
}

template <class Class, class Value>
Class class_of_field(Value Class::*);

template <auto field>
auto read_field(const decltype(class_of_field(field))& self) {
    return self.*field;
}

}  // namespace detail

/// `function` returns the payload.
template <auto function, Literal signature>
Member constructor() {
    return {Member::Kind::Constructor,
            signature.view(),
            {},
            0,
            reinterpret_cast<void*>(detail::call_constructor<function, signature>)};
}

/// The first parameter of `function` is the receiver.
template <auto function, Literal signature>
Member method(std::string_view doc = {}) {
    return detail::callable<function, signature, 1>(doc, 0);
}

template <auto function, Literal signature>
Member static_method(std::string_view doc = {}) {
    return detail::callable<function, signature, 0>(doc, METH_STATIC);
}

/// `function` does not get the class.
template <auto function, Literal signature>
Member class_method(std::string_view doc = {}) {
    return detail::callable<function, signature, 0>(doc, METH_CLASS);
}

template <auto function, Literal signature>
Member module_function(std::string_view doc = {}) {
    return detail::callable<function, signature, 0>(doc, 0);
}

/// `getter` is a function of the receiver, or a pointer to a field of the payload.
template <auto getter>
Member property(std::string_view name, std::string_view doc = {}) {
    if constexpr (std::is_member_object_pointer_v<decltype(getter)>) {
        return property<detail::read_field<getter>>(name, doc);
    } else {
        return {Member::Kind::Property, name, doc, 0, reinterpret_cast<void*>(detail::call_getter<getter>)};
    }
}

/// A writable property. `parameter` is what a conversion error calls the new value.
template <auto getter, auto setter, Literal parameter>
Member property(std::string_view name, std::string_view doc = {}) {
    Member member = property<getter>(name, doc);
    member.setter = reinterpret_cast<void*>(detail::call_setter<setter, parameter>);
    return member;
}

/// A class attribute whose value is `make(argument)`.
inline Member class_attribute(std::string_view name, Object (*make)(int), int argument = 0) {
    return {Member::Kind::Attribute, name, {}, argument, reinterpret_cast<void*>(make)};
}

template <Literal... names>
Member match_args() {
    return class_attribute("__match_args__", [](int) { return py::make_tuple(names.view()...); });
}

}  // namespace velmora::py

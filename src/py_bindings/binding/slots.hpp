// Special methods. The first parameter of each function is the receiver.
#pragma once

#include "py_bindings/binding/guard.hpp"
#include "py_bindings/binding/invoke.hpp"
#include "py_bindings/binding/signature.hpp"

namespace velmora::py::slot {
namespace detail {

using namespace py::detail;

/// `entry` is a lambda without captures whose parameters are those of the C slot.
template <class Entry>
Member fill(int number, Entry entry) {
    return {Member::Kind::Slot, {}, {}, number, reinterpret_cast<void*>(+entry)};
}

template <auto function>
Member unary(int number) {
    return fill(number, [](PyObject* self) {
        return guarded_call([&] { return invoke<function>({self}).release(); });
    });
}

/// NotImplemented when there is no function or its payload parameters cannot be borrowed.
template <auto function>
[[gnu::always_inline]] inline Object operate(PyObject* self, PyObject* other) {
    if constexpr (!std::is_null_pointer_v<decltype(function)>) {
        if (CallerOf<function>::accepts({self, other})) return invoke<function>({self, other});
    }
    return to_python(NotImplemented{});
}

/// The negated truth value of Python's own `self == other`.
inline Object not_equal(PyObject* self, PyObject* other) {
    return to_python(
        !Object::steal(running_python([&] { return PyObject_RichCompare(self, other, Py_EQ); })).truth());
}

}  // namespace detail

template <auto function>
Member str() {
    return detail::unary<function>(Py_tp_str);
}

template <auto function>
Member repr() {
    return detail::unary<function>(Py_tp_repr);
}

template <auto function>
Member integer() {
    return detail::unary<function>(Py_nb_int);
}

template <auto function>
Member negative() {
    return detail::unary<function>(Py_nb_negative);
}

template <auto function>
Member iter() {
    return detail::unary<function>(Py_tp_iter);
}

/// `__iter__` of an iterator.
inline Member iter_self() {
    return {Member::Kind::Slot, {}, {}, Py_tp_iter, reinterpret_cast<void*>(PyObject_SelfIter)};
}

/// `function` returns an optional that is empty at the end.
template <auto function>
Member next() {
    return detail::fill(Py_tp_iternext, [](PyObject* self) {
        return guarded_call([&] {
            auto item = detail::invoke_native<function>({self});
            return item ? to_python(*std::move(item)).release() : nullptr;
        });
    });
}

/// `function` returns 64 unsigned bits.
template <auto function>
Member hash() {
    return detail::fill(Py_tp_hash, [](PyObject* self) {
        return guarded_call([&] {
            const auto value = static_cast<Py_hash_t>(detail::invoke_native<function>({self}));
            return value == -1 ? -2 : value;
        });
    });
}

template <auto function>
Member len() {
    return detail::fill(Py_mp_length, [](PyObject* self) {
        return guarded_call([&] {
            const std::size_t length = detail::invoke_native<function>({self});
            if (std::in_range<Py_ssize_t>(length)) return static_cast<Py_ssize_t>(length);
            PyErr_SetNone(PyExc_OverflowError);
            throw PyError::fetch();
        });
    });
}

template <auto function, Literal parameter>
Member contains() {
    return detail::fill(Py_sq_contains, [](PyObject* self, PyObject* item) {
        return guarded_call([&]() -> int {
            return detail::invoke_native<function>({self, item}, std::array{parameter.view()});
        });
    });
}

/// Also makes the class a sequence, so that one without `__iter__` is iterated by position.
template <auto function, Literal parameter>
Member getitem() {
    return detail::fill(Py_mp_subscript, [](PyObject* self, PyObject* key) {
        return guarded_call(
            [&] { return detail::invoke<function>({self, key}, std::array{parameter.view()}).release(); });
    });
}

/// Item assignment and, with `remove`, item deletion.
template <auto assign, Literal key_name, Literal value_name, auto remove = nullptr>
Member setitem() {
    return detail::fill(Py_mp_ass_subscript, [](PyObject* self, PyObject* key, PyObject* value) {
        return guarded_call([&] {
            if (value) {
                detail::invoke<assign>({self, key, value}, std::array{key_name.view(), value_name.view()});
            } else if constexpr (std::is_null_pointer_v<decltype(remove)>) {
                throw PyError(PyExc_NotImplementedError, "can't delete item");
            } else {
                detail::invoke<remove>({self, key}, std::array{key_name.view()});
            }
            return 0;
        });
    });
}

/// A binary operator: `forward(left, right)`, and when that is NotImplemented, `reflected(right, left)`.
/// A `shortcut(left, right)` is tried before both; it serves the commonest pairs of operands and answers a
/// reference to nothing for the others.
template <auto forward, auto reflected, auto shortcut = nullptr>
Member binary(int number) {
    // Inlined into the function that the class's slot points to, which is then the only call on the way in.
    return detail::fill(number, [](PyObject* left, PyObject* right) __attribute__((always_inline)) {
        return guarded_call([&] {
            if constexpr (!std::is_null_pointer_v<decltype(shortcut)>) {
                if (Object result = shortcut(left, right)) return result.release();
            }
            Object result = detail::operate<forward>(left, right);
            if (result.get() != Py_NotImplemented) return result.release();
            return detail::operate<reflected>(right, left).release();
        });
    });
}

/// An in-place operator; it answers the receiver itself.
template <auto function>
Member in_place(int number) {
    return detail::fill(number, [](PyObject* self, PyObject* other) {
        return guarded_call([&] {
            const bool declined = detail::operate<function>(self, other).get() == Py_NotImplemented;
            return Py_NewRef(declined ? Py_NotImplemented : self);
        });
    });
}

/// `function(receiver, exponent, has_modulus)`; NotImplemented unless exponent and modulus are integers.
template <class T, auto function>
Member power() {
    return detail::fill(Py_nb_power, [](PyObject* base, PyObject* exponent, PyObject* modulus) {
        return guarded_call([&] {
            if (!Ref<T>::is_possible(Object::borrow(base))) return Py_NewRef(Py_NotImplemented);
            const Ref<T> self(Object::borrow(base));
            const auto count = try_index(Object::borrow(exponent));
            const bool has_modulus = modulus != Py_None;
            if (!count || (has_modulus && !try_index(Object::borrow(modulus))))
                return Py_NewRef(Py_NotImplemented);
            return to_python(function(*self, *count, has_modulus)).release();
        });
    });
}

/// Rich comparison; `!=` follows from `==`. Without `hash` it makes the class unhashable.
template <auto equal, auto at_most = nullptr, auto at_least = nullptr>
Member comparison() {
    return detail::fill(Py_tp_richcompare, [](PyObject* self, PyObject* other, int code) {
        return guarded_call([&] {
            if (code == Py_EQ) return detail::operate<equal>(self, other).release();
            if (code == Py_LE) return detail::operate<at_most>(self, other).release();
            if (code == Py_GE) return detail::operate<at_least>(self, other).release();
            if (code == Py_NE) return detail::not_equal(self, other).release();
            return Py_NewRef(Py_NotImplemented);
        });
    });
}

}  // namespace velmora::py::slot

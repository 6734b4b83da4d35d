// Python objects that hold a native record, and the borrows through which the record is reached.
//
// A native type T becomes the payload of a Python class by a declaration in this namespace:
//
//     ClassSpec describe_class(Type<T>);
//
// A payload with `static constexpr bool thread_bound = true` is usable only on the thread that made it, and
// one for which `immutable<T>` holds is only ever borrowed shared, so its objects count no borrows.
#pragma once

#include <array>
#include <memory>
#include <type_traits>

#include "py_bindings/binding/class_spec.hpp"

namespace velmora::py {

template <class T>
struct Type {};

template <class T>
concept PythonClass = requires { describe_class(Type<T>{}); };

template <class T>
concept ThreadBound = T::thread_bound;

/// Remembers the thread that made an instance.
class HomeThread {
  public:
    void check(PyObject* instance) const;
    /// False, after reporting it, on another thread: the record is leaked rather than destroyed there.
    bool may_destroy(PyObject* instance) const;

  private:
    unsigned long id_ = PyThread_get_thread_ident();
};

struct AnyThread {
    static void check(PyObject*) {}
    static bool may_destroy(PyObject*) { return true; }
};

/// How many objects of exactly T's class, their records destroyed, are kept for the next ones to be made, as
/// CPython keeps its floats. A class of many short-lived instances sets it.
template <class T>
constexpr int spare_objects = 0;

/// Whether no method changes a record of T once it is made. A class of very many small instances sets it,
/// which spares each instance the count of its borrows.
template <class T>
constexpr bool immutable = false;

/// The borrows of a record that may be changed: how many shared ones, or one exclusive.
class BorrowCount {
  public:
    bool conflicts(bool exclusive) const { return exclusive ? count_ != 0 : count_ == exclusive_; }
    bool is_exclusive() const { return count_ == exclusive_; }
    void take(bool exclusive) { count_ += exclusive ? exclusive_ : 1; }
    void release(bool exclusive) { count_ -= exclusive ? exclusive_ : 1; }

  private:
    static constexpr int exclusive_ = -1;
    int count_ = 0;
};

/// Shared borrows of a record that never changes cannot conflict.
struct NoBorrows {
    static bool conflicts(bool) { return false; }
    static bool is_exclusive() { return false; }
    static void take(bool) {}
    static void release(bool) {}
};

template <class T>
struct Instance {
    PyObject header;
    [[no_unique_address]] std::conditional_t<immutable<T>, NoBorrows, BorrowCount> borrows;
    [[no_unique_address]] std::conditional_t<ThreadBound<T>, HomeThread, AnyThread> thread;
    T value;

    static inline PyTypeObject* type = nullptr;

    static Instance& of(PyObject* object) { return *reinterpret_cast<Instance*>(object); }

    static void deallocate(PyObject* object) {
        if (of(object).thread.may_destroy(object)) std::destroy_at(&of(object).value);
        PyTypeObject* actual = Py_TYPE(object);
        if (spares < spare_objects<T> && actual == type) {
            spare[spares++] = object;
        } else {
            actual->tp_free(object);
        }
        Py_DECREF(actual);
    }

    /// A new object of exactly T's class, which is `exact`, with nothing in its record yet.
    static PyObject* allocate(PyTypeObject* exact) {
        if (spares > 0) return PyObject_Init(spare[--spares], exact);
        return PyObject_New(PyObject, exact);
    }

  private:
    static inline std::array<PyObject*, spare_objects<T>> spare{};
    static inline int spares = 0;
};

template <PythonClass T>
[[gnu::cold, gnu::noinline]] void build_class() {
    build_class_type_object(Instance<T>::type, describe_class(Type<T>{}), sizeof(Instance<T>),
                            Instance<T>::deallocate);
}

/// The class object, built on first use.
template <PythonClass T>
PyTypeObject* type_object() {
    if (!Instance<T>::type) build_class<T>();
    return Instance<T>::type;
}

template <PythonClass T>
Object class_object() {
    return Object::borrow(reinterpret_cast<PyObject*>(type_object<T>()));
}

/// Instances of Python subclasses count.
template <PythonClass T>
bool is_instance(const Object& object) {
    PyTypeObject* type = type_object<T>();
    return Py_IS_TYPE(object.get(), type) || ((type->tp_flags & Py_TPFLAGS_BASETYPE) != 0 &&
                                              PyType_IsSubtype(Py_TYPE(object.get()), type) != 0);
}

/// A new object of exactly T's class, whose record is made in place from `arguments`.
template <PythonClass T, class... Arguments>
Object emplace_instance(Arguments&&... arguments) {
    static_assert(std::is_nothrow_constructible_v<T, Arguments...>);
    Object object = Object::steal(Instance<T>::allocate(type_object<T>()));
    Instance<T>& instance = Instance<T>::of(object.get());
    std::construct_at(&instance.borrows);
    std::construct_at(&instance.thread);
    std::construct_at(&instance.value, std::forward<Arguments>(arguments)...);
    return object;
}

/// A new object of T's class, or of a Python subclass of it.
template <PythonClass T>
Object make_instance(T value, PyTypeObject* type = type_object<T>()) {
    static_assert(std::is_nothrow_move_constructible_v<T>);
    if (type == type_object<T>()) return emplace_instance<T>(std::move(value));
    Object object = Object::steal(type->tp_alloc(type, 0));
    Instance<T>& instance = Instance<T>::of(object.get());
    std::construct_at(&instance.borrows);
    std::construct_at(&instance.thread);
    std::construct_at(&instance.value, std::move(value));
    return object;
}

/// TypeError "'int' object cannot be converted to 'Variable'"
[[gnu::cold]] PyError conversion_error(const Object& object, std::string_view expected);
[[noreturn, gnu::cold]] void throw_wrong_class(const Object& object, PyTypeObject* expected);
[[noreturn, gnu::cold]] void throw_borrow_conflict(bool wanted_exclusive);

/// Access to an object's record: shared when T is const, else exclusive. Making one throws when the object
/// is of another class or the borrow conflicts with one that is held.
template <class T>
class Borrow {
    using Held = Instance<std::remove_const_t<T>>;
    static constexpr bool is_exclusive = !std::is_const_v<T>;
    static_assert(!(is_exclusive && immutable<std::remove_const_t<T>>),
                  "an immutable record cannot be changed");

  public:
    explicit Borrow(Object object) : object_(std::move(object)) {
        if (!is_instance<std::remove_const_t<T>>(object_)) throw_wrong_class(object_, Held::type);
        instance().thread.check(object_.get());
        if (instance().borrows.conflicts(is_exclusive)) throw_borrow_conflict(is_exclusive);
        instance().borrows.take(is_exclusive);
    }
    Borrow(Borrow&&) noexcept = default;
    Borrow& operator=(Borrow&&) = delete;
    ~Borrow() {
        if (object_) instance().borrows.release(is_exclusive);
    }

    static bool is_possible(const Object& object) {
        return is_instance<std::remove_const_t<T>>(object) &&
               !Held::of(object.get()).borrows.conflicts(is_exclusive);
    }

    T& operator*() const { return instance().value; }
    T* operator->() const { return &instance().value; }
    const Object& object() const { return object_; }

  private:
    Held& instance() const { return Held::of(object_.get()); }

    Object object_;
};

template <class T>
using Ref = Borrow<const T>;
template <class T>
using RefMut = Borrow<T>;

/// The payload of an object of exactly T's class, unless the payload is being changed. A hot path that runs
/// no Python code while it reads needs no borrow, only this look at the type before any conversion.
template <PythonClass T>
    requires(!ThreadBound<T>)
const T* peek_exact(PyObject* object) {
    if (!Py_IS_TYPE(object, Instance<T>::type)) return nullptr;
    const Instance<T>& instance = Instance<T>::of(object);
    return instance.borrows.is_exclusive() ? nullptr : &instance.value;
}

/// Whether `record` is the very payload of `object`, borrowed or not.
template <PythonClass T>
bool is_payload_of(const T& record, const Object& object) {
    return is_instance<T>(object) && &Instance<T>::of(object.get()).value == &record;
}

}  // namespace velmora::py

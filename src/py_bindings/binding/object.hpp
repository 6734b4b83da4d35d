// The one owning reference to a Python object, and the exception that carries a Python error.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <cxxabi.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::py {

[[noreturn]] void park_thread();

/// Wraps a call of the C API that can run Python code. While the interpreter shuts down it ends a daemon
/// thread by unwinding it, which would run our destructors without the interpreter lock; such a thread is
/// parked instead.
template <class Call>
auto running_python(Call call) {
    try {
        return call();
    } catch (abi::__forced_unwind&) {
        park_thread();
    }
}

/// Every member that can fail throws a `PyError`.
class Object {
  public:
    /// Refers to nothing.
    Object() = default;
    Object(const Object& other) noexcept : pointer_(Py_XNewRef(other.pointer_)) {}
    Object(Object&& other) noexcept : pointer_(other.release()) {}
    Object& operator=(Object other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~Object() {
        if (!pointer_) return;
        // The last reference is let go of through a guard against deep recursion; any other by the
        // interpreter's own decrement, which keeps its rules for immortal objects and its debug counts.
        if (Py_REFCNT(pointer_) == 1) {
            release_last_reference(pointer_);
        } else {
            Py_DECREF(pointer_);
        }
    }

    /// Takes over the result of a C API call; null stands for the pending error.
    static Object steal(PyObject* result) {
        if (!result) throw_pending_error();
        return Object(result);
    }
    static Object borrow(PyObject* object) { return Object(Py_NewRef(object)); }
    static Object none() { return borrow(Py_None); }

    explicit operator bool() const { return pointer_ != nullptr; }
    PyObject* get() const { return pointer_; }
    PyObject* release() { return std::exchange(pointer_, nullptr); }
    /// Lets go of an object that refers to no other, so that its release cannot recurse and needs no guard.
    void release_leaf() { Py_DECREF(release()); }

    bool is_none() const { return pointer_ == Py_None; }
    bool is(const Object& other) const { return pointer_ == other.pointer_; }

    Object attr(const char* name) const;
    Object item(const Object& key) const;
    void set_item(const Object& key, const Object& value) const;
    Object call(std::span<const Object> arguments) const;
    /// `iter(self)`
    Object iter() const;
    /// The next item of an iterator, or a reference to nothing at its end. Inline, as loops over items call
    /// it for each: what `PyIter_Next` does, without its call.
    Object next() const {
        PyObject* item = running_python([&] { return Py_TYPE(pointer_)->tp_iternext(pointer_); });
        if (!item && PyErr_Occurred()) {
            if (!PyErr_ExceptionMatches(PyExc_StopIteration)) throw_pending_error();
            PyErr_Clear();
        }
        return Object(item);
    }
    bool truth() const;
    std::string str() const;
    std::string repr() const;
    /// The qualified name of the object's class.
    std::string type_name() const;

  private:
    explicit Object(PyObject* pointer) : pointer_(pointer) {}

    [[noreturn, gnu::cold]] static void throw_pending_error();
    static void release_last_reference(PyObject* object) noexcept;

    PyObject* pointer_ = nullptr;
};

/// A Python exception on its way to the interpreter. One made from a class and a message touches no Python
/// object until it arrives, so it may be thrown under a lock.
class PyError {
  public:
    /// `type` must live as long as the process.
    PyError(PyObject* type, std::string message) : type_(type), message_(std::move(message)) {}

    /// Takes the interpreter's pending error.
    static PyError fetch();

    bool matches(PyObject* type) const;
    /// The exception object.
    Object value() const;
    /// "TypeError: message"
    std::string description() const;
    /// "TypeError: message, caused by ValueError: message", and so on to the first cause.
    std::string description_with_causes() const;
    PyError caused_by(const PyError& cause) const;
    /// This error as raised while `context` was being handled.
    PyError in_context_of(const PyError& context) const;

    /// Makes this the interpreter's pending error.
    void restore() const;

  private:
    explicit PyError(Object value) : value_(std::move(value)) {}

    PyObject* type_ = nullptr;
    std::string message_;
    Object value_;
};

/// Whether `object`, a strong reference of the caller's such as an iterator's item, is the only reference to
/// what it refers to. The borrowed references that the interpreter keeps on its stack from 3.14 on live only
/// beside a strong one elsewhere, so the count still proves it; 3.14 offers the call that says so.
inline bool is_only_reference(const Object& object) {
#if PY_VERSION_HEX >= 0x030E0000
    return PyUnstable_Object_IsUniquelyReferenced(object.get()) != 0;
#else
    return Py_REFCNT(object.get()) == 1;
#endif
}

/// Passes on the status of a C API call; a negative one stands for the pending error.
template <class Status>
Status check_status(Status status) {
    if (status < 0) throw PyError::fetch();
    return status;
}

/// Drops the pending error if it is an `Exception`; KeyboardInterrupt and its like are thrown.
void drop_ordinary_error();

/// Lets signal handlers run, and throws what they raise. Not under a lock.
void check_signals();

Object import_module(const char* name);
Object make_str(std::string_view text);
/// The UTF-8 text of a str, valid while the object lives.
std::string_view str_view(const Object& text);

}  // namespace velmora::py

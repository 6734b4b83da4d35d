#include "py_bindings/binding/object.hpp"

#include <unistd.h>

#include <boost/container/small_vector.hpp>
#include <set>
#include <vector>

#include "utils/text.hpp"

namespace velmora::py {
namespace {

template <class Function, class... Arguments>
Object run(Function function, Arguments... arguments) {
    return Object::steal(running_python([&] { return function(arguments...); }));
}

/// Records can hold Python objects that hold records, in chains of any length. Releasing them recursively
/// would overflow the stack, so beyond some depth they wait for the outermost release.
struct Releases {
    static constexpr int deepest = 50;

    int depth = 0;
    std::vector<PyObject*>* waiting = nullptr;
};

thread_local Releases releases;

void decref(PyObject* object) {
    running_python([&] { Py_DECREF(object); });
}

}  // namespace

void park_thread() {
    while (true) pause();
}

void Object::throw_pending_error() { throw PyError::fetch(); }

void Object::release_last_reference(PyObject* object) noexcept {
    Releases& state = releases;
    if (state.depth == Releases::deepest) {
        try {
            if (!state.waiting) state.waiting = new std::vector<PyObject*>;
            state.waiting->push_back(object);
        } catch (const std::bad_alloc&) {
            decref(object);
        }
        return;
    }
    ++state.depth;
    decref(object);
    if (state.depth == 1 && state.waiting) {
        while (!state.waiting->empty()) {
            PyObject* next = state.waiting->back();
            state.waiting->pop_back();
            decref(next);
        }
        delete std::exchange(state.waiting, nullptr);
    }
    --state.depth;
}

Object Object::attr(const char* name) const { return run(PyObject_GetAttrString, pointer_, name); }

Object Object::item(const Object& key) const { return run(PyObject_GetItem, pointer_, key.get()); }

void Object::set_item(const Object& key, const Object& value) const {
    check_status(running_python([&] { return PyObject_SetItem(pointer_, key.get(), value.get()); }));
}

Object Object::call(std::span<const Object> arguments) const {
    boost::container::small_vector<PyObject*, 8> pointers;
    for (const Object& argument : arguments) pointers.push_back(argument.get());
    return run(PyObject_Vectorcall, pointer_, pointers.data(), pointers.size(), nullptr);
}

Object Object::iter() const { return run(PyObject_GetIter, pointer_); }

bool Object::truth() const {
    return check_status(running_python([&] { return PyObject_IsTrue(pointer_); })) != 0;
}

std::string Object::str() const { return std::string(str_view(run(PyObject_Str, pointer_))); }

std::string Object::repr() const { return std::string(str_view(run(PyObject_Repr, pointer_))); }

std::string Object::type_name() const {
    return std::string(str_view(steal(PyType_GetQualName(Py_TYPE(pointer_)))));
}

PyError PyError::fetch() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (!type) return {PyExc_SystemError, "a call into the interpreter failed without an exception"};
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback) PyException_SetTraceback(value, traceback);
    Py_DECREF(type);
    Py_XDECREF(traceback);
    return PyError(Object::steal(value));
}

bool PyError::matches(PyObject* type) const {
    return PyErr_GivenExceptionMatches(value_ ? value_.get() : type_, type) != 0;
}

Object PyError::value() const {
    if (value_) return value_;
    restore();
    return fetch().value_;
}

std::string PyError::description() const {
    const Object exception = value();
    try {
        return concat(exception.type_name(), ": ", exception.str());
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        return concat(exception.type_name(), ": <exception str() failed>");
    }
}

std::string PyError::description_with_causes() const {
    std::vector<PyError> chain;
    std::set<PyObject*> seen;  // Causes can form a cycle.
    for (Object link = value(); link && seen.insert(link.get()).second;) {
        chain.push_back(PyError(link));
        PyObject* cause = PyException_GetCause(link.get());
        link = cause ? Object::steal(cause) : Object();
    }
    return join(chain, ", caused by ", &PyError::description);
}

PyError PyError::caused_by(const PyError& cause) const {
    Object exception = value();
    PyException_SetCause(exception.get(), cause.value().release());
    return PyError(std::move(exception));
}

PyError PyError::in_context_of(const PyError& context) const {
    Object exception = value();
    PyException_SetContext(exception.get(), context.value().release());
    return PyError(std::move(exception));
}

void PyError::restore() const {
    if (value_) {
        PyObject* value = value_.get();
        return PyErr_Restore(Py_NewRef(Py_TYPE(value)), Py_NewRef(value), PyException_GetTraceback(value));
    }
    // A message can quote bytes of a file or a blob.
    PyObject* message = PyUnicode_DecodeUTF8(message_.data(), std::ssize(message_), "replace");
    if (message) PyErr_SetObject(type_, message);
    Py_XDECREF(message);
}

void drop_ordinary_error() {
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw PyError::fetch();
    PyErr_Clear();
}

void check_signals() { check_status(running_python(PyErr_CheckSignals)); }

Object import_module(const char* name) { return run(PyImport_ImportModule, name); }

Object make_str(std::string_view text) {
    return Object::steal(PyUnicode_FromStringAndSize(text.empty() ? "" : text.data(), std::ssize(text)));
}

std::string_view str_view(const Object& text) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.get(), &size);
    if (!data) throw PyError::fetch();
    return {data, static_cast<std::size_t>(size)};
}

}  // namespace velmora::py

#include "py_bindings/binding/guard.hpp"

#include <stdexcept>

#include "utils/fault.hpp"

namespace velmora::py {
namespace {

PyObject* fault_class = nullptr;

/// Can itself run out of memory.
void raise_fault(const char* what) {
    const PyError error = fault_class ? PyError(fault_class, internal_panic_message(std::current_exception()))
                                      : panic_exception(what);
    error.restore();
}

void raise_by_kind() {
    try {
        throw;
    } catch (const PyError& error) {
        error.restore();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::length_error&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        raise_fault(error.what());
    } catch (...) {
        raise_fault("some panic occurred");
    }
}

}  // namespace

PyError panic_exception(std::string message) {
    static PyObject* type = nullptr;
    if (!type) {
        type = PyErr_NewExceptionWithDoc("velmora._core.PanicException",
                                         "Raised when the binding layer itself cannot go on.",
                                         PyExc_BaseException, nullptr);
    }
    return type ? PyError(type, std::move(message)) : PyError::fetch();
}

void set_fault_class(PyObject* type) { fault_class = type; }

void raise_current_exception() noexcept {
    try {
        raise_by_kind();
    } catch (...) {
        PyErr_NoMemory();
    }
}

}  // namespace velmora::py

#include "py_bindings/binding/instance.hpp"

#include "py_bindings/binding/guard.hpp"
#include "utils/text.hpp"

namespace velmora::py {

void HomeThread::check(PyObject* instance) const {
    if (id_ == PyThread_get_thread_ident()) return;
    throw panic_exception(concat(Py_TYPE(instance)->tp_name,
                                 " is bound to the thread that made it, but used on another thread"));
}

bool HomeThread::may_destroy(PyObject* instance) const {
    if (id_ == PyThread_get_thread_ident()) return true;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_Format(PyExc_RuntimeError,
                 "%s is bound to the thread that made it, but is being dropped on another thread",
                 Py_TYPE(instance)->tp_name);
    PyErr_WriteUnraisable(nullptr);
    PyErr_Restore(type, value, traceback);
    return false;
}

PyError conversion_error(const Object& object, std::string_view expected) {
    return {PyExc_TypeError,
            concat('\'', object.type_name(), "' object cannot be converted to '", expected, '\'')};
}

void throw_wrong_class(const Object& object, PyTypeObject* expected) {
    throw conversion_error(object, str_view(Object::steal(PyType_GetName(expected))));
}

void throw_borrow_conflict(bool wanted_exclusive) {
    throw PyError(PyExc_RuntimeError, wanted_exclusive ? "Already borrowed" : "Already mutably borrowed");
}

}  // namespace velmora::py

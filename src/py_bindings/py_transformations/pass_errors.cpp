#include "py_bindings/py_transformations/pass_errors.hpp"

#include "py_bindings/binding/guard.hpp"
#include "py_bindings/py_exceptions.hpp"

namespace velmora {
namespace {

py::PyError with_cause(py::PyError raised, const PassErr& error) {
    if (!error.cause) return raised;
    try {
        std::rethrow_exception(error.cause);
    } catch (const py::PyError& cause) {
        return raised.caused_by(cause);
    }
}

}  // namespace

py::PyError to_py_error(const PassErr& error) {
    if (error.kind == PassErr::Kind::TooDeep) return {PyExc_RecursionError, error.text};
    if (error.kind == PassErr::Kind::WrongThread) {
        return py::make_error(py::ErrorClass::InternalPanicError, "internal panic: " + error.text);
    }
    return with_cause(py::make_error(py::ErrorClass::CompilationError, error.message()), error);
}

py::PyError py::error_outside_a_run(const PassErr& error) {
    if (error.kind == PassErr::Kind::WrongThread) return panic_exception(error.text);
    if (error.kind == PassErr::Kind::Unreadable) return with_cause({PyExc_RuntimeError, error.text}, error);
    return to_py_error(error);
}

}  // namespace velmora

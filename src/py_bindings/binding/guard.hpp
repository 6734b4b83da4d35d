// The boundary that no C++ exception crosses: every entry from the interpreter runs inside `guarded_call`.
#pragma once

#include "py_bindings/binding/object.hpp"

namespace velmora::py {

/// A failure of the binding layer itself. Its class derives from BaseException only.
PyError panic_exception(std::string message);

/// The class that faults are raised as from now on. Until it is set, during the import, they are raised as
/// the `panic_exception`.
void set_fault_class(PyObject* type);

/// Makes the C++ exception that is being handled the interpreter's pending error.
[[gnu::cold]] void raise_current_exception() noexcept;

/// The result of `body`, or the C API's mark of failure (null or -1) with the error pending.
template <class Body>
[[gnu::always_inline]] inline auto guarded_call(Body body) -> decltype(body()) {
    try {
        return body();
    } catch (abi::__forced_unwind&) {
        park_thread();
    } catch (...) {
        raise_current_exception();
        if constexpr (std::is_pointer_v<decltype(body())>) {
            return nullptr;
        } else {
            return -1;
        }
    }
}

}  // namespace velmora::py

// Python exceptions into the errors of passes, and those errors back into exceptions.
#pragma once

#include <algorithm>

#include "py_bindings/binding/convert.hpp"
#include "transformations/errors.hpp"

namespace velmora {

/// What `PassManager.run` and `PassManager.backwards` raise.
py::PyError to_py_error(const PassErr& error);

}  // namespace velmora

namespace velmora::py {

/// What building and printing lists of passes raise.
PyError error_outside_a_run(const PassErr& error);

template <class T>
T or_raise_outside_a_run(PassResult<T> result) {
    if (!result) throw error_outside_a_run(result.error());
    return or_raise(std::move(result));
}

/// A pass can come back to itself through native callables alone. From 3.12 on the interpreter counts those
/// against a limit of its own, which frames as large as these outgrow before it is reached, and words its
/// error by version; so the calls of passes are counted here too. A quarter of the recursion limit leaves the
/// rest to the Python frames between them, which 3.11 counts in the same limit, and at most 250 fit in a
/// thread's stack whatever limit is set: so the error is the same on every version.
class RecursionGuard {
  public:
    RecursionGuard() {
        if (depth_ >= std::min(Py_GetRecursionLimit() / 4, 250))
            throw PyError(PyExc_RecursionError, "maximum recursion depth exceeded while calling a pass");
        if (Py_EnterRecursiveCall(" while calling a pass") != 0) throw PyError::fetch();
        ++depth_;
    }
    RecursionGuard(const RecursionGuard&) = delete;
    ~RecursionGuard() {
        --depth_;
        Py_LeaveRecursiveCall();
    }

  private:
    static inline thread_local int depth_ = 0;
};

/// The result of `body`, or the description of what it raised. KeyboardInterrupt and its like pass through.
template <class Body>
auto call_into_pass(Body body) -> PassResult<decltype(body())> {
    try {
        const RecursionGuard guard;
        return body();
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        return std::unexpected(PassErr{PassErr::Kind::Failed, error.description(), std::current_exception()});
    }
}

}  // namespace velmora::py

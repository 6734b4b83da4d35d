#include "py_bindings/binding/invoke.hpp"

#include "utils/text.hpp"

namespace velmora::py::detail {

void throw_for_parameter(const PyError& error, std::string_view name) {
    if (name.empty() || !error.matches(PyExc_TypeError)) throw error;
    throw PyError(PyExc_TypeError, concat("argument '", name, "': ", error.value().str()));
}

}  // namespace velmora::py::detail

#pragma once

#include "core/solution/variable_key.hpp"
#include "py_bindings/binding/convert.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {

template <>
struct Converter<VariableKey> {
    static VariableKey from(const Object& object) {
        if (PyUnicode_Check(object.get())) return std::string(str_view(object));
        if (is_instance<VarRef>(object)) return extract<VarRef>(object);
        throw PyError(PyExc_TypeError, "keys have to be 'str' or 'Variable'");
    }
};

}  // namespace velmora::py

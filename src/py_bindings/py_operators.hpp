// The arithmetic and the comparisons of `Variable` and `Expression`.
#pragma once

#include "py_bindings/py_expr.hpp"

namespace velmora::py {

/// `exact_number` of an object that is not a float.
std::optional<double> exact_integer(PyObject* object);

/// A Python float or int, as `try_operand` converts it; nothing for any other object, even one that
/// `try_operand` takes as a number.
inline std::optional<double> exact_number(PyObject* object) {
    if (PyFloat_CheckExact(object)) return PyFloat_AS_DOUBLE(object);
    return exact_integer(object);
}

/// The object as a number, a live variable or an expression, tried in that order.
std::optional<Operand> try_operand(const Object& object);

/// The body of `+=`, also for a view.
void add_in_place(ExpressionHandle& self, const Object& other);

/// Raises what `add_in_place` would raise, and changes nothing.
void check_add_in_place(const ExpressionHandle& self, const Object& other);

Members variable_operators();
Members expression_operators();

}  // namespace velmora::py

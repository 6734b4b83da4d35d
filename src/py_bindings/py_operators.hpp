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

/// The object as a number, a live variable or an expression, tried in that order. A conversion to a number
/// that raises is shown to `failed`.
std::optional<Operand> try_operand(const Object& object, ConversionFailed failed = nullptr);

/// The body of `+=`, also for a view.
void add_in_place(ExpressionHandle& self, const Object& other);

/// An operand of `+=` as it was converted from its object: a number or a variable. An expression is not kept,
/// as it is read when it is added.
using CheckedAddend = std::variant<std::monostate, double, VarRef>;

/// Raises what `add_in_place` would raise, and changes nothing. Converts `other` for the last time.
CheckedAddend check_add_in_place(const ExpressionHandle& self, const Object& other);

/// `add_in_place` of `other`, which `check_add_in_place` gave `checked`, without converting it again.
void add_checked_in_place(ExpressionHandle& self, const Object& other, const CheckedAddend& checked);

Members variable_operators();
Members expression_operators();

}  // namespace velmora::py

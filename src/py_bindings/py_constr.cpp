#include "py_bindings/py_constr.hpp"

#include "core/writer/model_writer.hpp"
#include "py_bindings/binding/enumeration.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

constexpr auto comparator_doc = R"(Comparison operators used to define constraints.

Attributes
----------
Eq
    The left side equals the right side.
Le
    The left side is at most the right side.
Ge
    The left side is at least the right side.)";

constexpr auto constraint_doc = R"(A symbolic constraint formed by comparing an expression to a constant.

Variables on the right move to the left side, and the constant moves to the right.

Parameters
----------
lhs : Expression or Variable
rhs : float, Variable or Expression
comparator : Comparator
name : str, optional
    Starts with a letter, but not with "inf" or "nan".

Examples
--------
>>> import velmora as vl
>>> with vl.Environment():
...     x = vl.Variable("x")
>>> print(vl.Constraint(x + 2, 5, vl.Comparator.Eq))
x == 3)";

Expression left_side(const Object& lhs) {
    if (is_instance<ExpressionHandle>(lhs)) return extract<Expression>(lhs);
    if (is_instance<VarRef>(lhs)) return expression_from_variable(require_live(*Ref<VarRef>(lhs)));
    throw PyError(PyExc_TypeError, "unsupported type for lhs in operation");
}

SharedConstraint create(const Object& lhs, const Object& rhs, Comparator comparator,
                        std::optional<std::string_view> name) {
    Expression left = left_side(lhs);
    const auto right = try_operand(rhs);
    if (!right) throw PyError(PyExc_TypeError, "unsupported type for rhs in operation");
    Constraint constraint = or_raise(build_constraint_from_comparison(std::move(left), comparator, *right));
    if (name) or_raise(rename_constraint(constraint, *name));
    return SharedConstraint(std::move(constraint));
}

std::optional<std::string> name(const Constraint& self) {
    return self.is_named() ? std::optional(self.name) : std::nullopt;
}

bool equal(const SharedConstraint& self, const SharedConstraint& other) {
    require_fresh(lock_or_panic(self)->lhs);
    require_fresh(lock_or_panic(other)->lhs);
    return shared_records_equal(self, other, constraints_equal);
}

/// Printing never raises: a stale constraint shows the removed variables as empty slots.
std::string text(const SharedConstraint& self) { return constraint_to_string(*lock_or_panic(self)); }
std::string debug_text(const SharedConstraint& self) { return format_constraint_debug(*lock_or_panic(self)); }

}  // namespace

ClassSpec describe_class(Type<Comparator>) {
    constexpr auto name = member_name<Comparator, comparator_names>;
    const Members members{
        property<name>("name"),
        property<name>("value"),
        slot::str<comparator_token>(),
        slot::repr<name>(),
        enumeration_equality<Comparator>(),
    };
    return {.name = "Comparator",
            .doc = comparator_doc,
            .members = enumeration<Comparator, comparator_names>() + members};
}

ClassSpec describe_class(Type<SharedConstraint>) {
    const Members members{
        constructor<create, "Constraint(lhs, rhs, comparator, name=None)">(),
        property<&Constraint::lhs>("lhs", "Get the left-hand side of the constraint"),
        property<&Constraint::rhs>("rhs", "Get the right-hand side of the constraint"),
        property<&Constraint::comparator>("comparator", "Get the comparator of the constraint"),
        property<name>("name", "Get the name of the constraint."),
        slot::str<text>(),
        slot::repr<debug_text>(),
        slot::comparison<equal>(),
    };
    return {.name = "Constraint", .doc = constraint_doc, .members = members};
}

}  // namespace velmora::py

#include "py_bindings/py_operators.hpp"

#include "core/expression/product.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_constr.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

/// An object whose conversion to a number raised is no operand, unless it is a variable as well; what the
/// conversion raised is the context of the TypeError.
[[gnu::cold]] void refuse_unless_variable(const Object& object, const PyError& raised) {
    if (!is_instance<VarRef>(object)) throw unsupported_operand_error().in_context_of(raised);
}

Operand operand_of(const Object& object) {
    auto operand = try_operand(object, refuse_unless_variable);
    if (!operand) throw unsupported_operand_error();
    return *std::move(operand);
}

std::uint64_t checked_exponent(std::int64_t exponent, bool has_modulus) {
    if (has_modulus) throw PyError(PyExc_RuntimeError, "the parameter 'mod' is not supported.");
    if (exponent < 0) throw negative_number_error(exponent);
    return static_cast<std::uint64_t>(exponent);
}

template <auto change>
Expression changed(Expression expression, const Operand& operand) {
    or_raise(change(expression, operand));
    return expression;
}

/// A copy of `expression` to add to, for which nothing is sorted, made in a new `Expression` object.
Object forked(const Expression& expression) {
    expression.terms.prepare_to_fork();
    return emplace_instance<ExpressionHandle>(expression);
}

/// `to_python(or_raise(product))` with one move fewer.
Object product_object(std::expected<Expression, DifferentEnvsErr>&& product) {
    if (!product) raise(product.error());
    return to_python(*std::move(product));
}

/// The record of an object that `forked` has just made.
Expression* payload_of(const Object& fresh) {
    return Instance<ExpressionHandle>::of(fresh.get()).value.owned();
}

/// Above NumPy's scalars and below its arrays. A scalar on the left then leaves the operation to us: NumPy 1
/// would turn `scalar <= x` into True, and any version takes a slow way through an array.
Member numpy_priority() {
    return class_attribute("__array_priority__", [](int) { return to_python(-1.0); });
}

namespace variable {

/// An expression is the one that is copied and added to, whichever side it stands on.
Expression add(const VarRef& self, const Object& other) {
    require_live(self);
    if (is_instance<ExpressionHandle>(other)) {
        return changed<add_assign>(clone_expression_arg(*Ref<ExpressionHandle>(other)), self);
    }
    const Operand operand = operand_of(other);
    if (const auto* number = std::get_if<double>(&operand))
        return expression_from_variable(self, 1.0, *number);
    return changed<add_assign>(expression_from_variable(self), operand);
}

Expression subtract(const VarRef& self, const Object& other) {
    require_live(self);
    const Operand operand = operand_of(other);
    if (const auto* number = std::get_if<double>(&operand))
        return expression_from_variable(self, 1.0, -*number);
    if (const auto* expression = std::get_if<Expression>(&operand)) {
        return changed<add_assign>(mul_expression_scalar(*expression, -1.0), self);
    }
    return changed<subtract_assign>(expression_from_variable(self), operand);
}

Expression subtract_from(const VarRef& self, const Object& other) {
    require_live(self);
    const auto number = try_float(other);
    if (!number) throw unsupported_operand_error();
    return expression_from_variable(self, -1.0, *number);
}

Expression multiply(const VarRef& self, const Object& other) {
    require_live(self);
    const Operand operand = operand_of(other);
    if (const auto* number = std::get_if<double>(&operand)) return expression_from_variable(self, *number);
    if (const auto* variable = std::get_if<VarRef>(&operand))
        return or_raise(mul_variable_variable(self, *variable));
    return or_raise(mul_expression_variable(std::get<Expression>(operand), self));
}

/// `number * variable` and `variable + number`, either way round, for a Python float or int.
template <bool is_sum>
Object with_number(PyObject* left, PyObject* right) {
    const VarRef* self = peek_exact<VarRef>(left);
    PyObject* other = right;
    if (!self) {
        self = peek_exact<VarRef>(right);
        other = left;
    }
    const auto number = self ? exact_number(other) : std::nullopt;
    if (!number) return {};
    require_live(*self);
    const double coefficient = is_sum ? 1.0 : *number;
    if (coefficient == 0.0) return to_python(expression_from_variable(*self, coefficient));
    const double constant = is_sum ? *number : 0.0;
    return make_expression_object([&] noexcept { return monomial_expression(*self, coefficient, constant); });
}

/// `x * y` and the products with a number, for live variables.
Object product(PyObject* left, PyObject* right) {
    if (Object scaled = with_number<false>(left, right)) return scaled;
    const VarRef* self = peek_exact<VarRef>(left);
    const VarRef* other = peek_exact<VarRef>(right);
    if (!self || !other) return {};
    require_live(*self);
    require_live(*other);
    if (self->environment == other->environment && self->id != other->id) {
        const Era era = joint_era(*self, *other);
        return make_expression_object([&] noexcept { return distinct_product(*self, *other, era); });
    }
    return product_object(mul_variable_variable(*self, *other));
}

Expression negate(const VarRef& self) { return expression_from_variable(require_live(self), -1.0); }

Expression power(const VarRef& self, std::int64_t exponent, bool has_modulus) {
    require_live(self);
    return variable_power(self, checked_exponent(exponent, has_modulus), check_signals);
}

template <Comparator comparator>
Constraint compare(const VarRef& self, const Object& other) {
    Expression lhs = expression_from_variable(require_live(self));
    return or_raise(build_constraint_from_comparison(std::move(lhs), comparator, operand_of(other)));
}

/// The same variable: the same slot, which the other has not seen taken by another variable since.
bool is_same_variable(const VarRef& self, const VarRef& other) {
    return self.environment == other.environment && self.id == other.id && !variable_is_replaced(other);
}

std::variant<bool, Constraint> equal(const VarRef& self, const Object& other) {
    if (is_instance<VarRef>(other)) return is_same_variable(require_live(self), *Ref<VarRef>(other));
    return compare<Comparator::Eq>(self, other);
}

}  // namespace variable

namespace expression {

/// `e + t` for an owned `e` and a number, a variable or an owned expression `t` of its environment.
Object sum_shortcut(PyObject* left, PyObject* right) {
    const ExpressionHandle* handle = peek_exact<ExpressionHandle>(left);
    const Expression* self = handle ? handle->owned() : nullptr;
    if (!self || left == right) return {};
    if (const ExpressionHandle* other = peek_exact<ExpressionHandle>(right)) {
        const Expression* addend = other->owned();
        if (!addend || addend->environment != self->environment) return {};
        require_fresh(*self, *addend);
        if (is_appended_in_copy(*self, *addend))
            return make_expression_object([&] noexcept { return Expression(*self, *addend); });
        Object sum = forked(*self);
        or_raise(add_assign_expression(*payload_of(sum), *addend));
        return sum;
    }
    require_fresh(*self);
    const auto added = [&](const Operand& operand) {
        Object sum = forked(*self);
        or_raise(add_assign(*payload_of(sum), operand));
        return sum;
    };
    if (const auto number = exact_number(right)) return added(*number);
    const VarRef* variable = peek_exact<VarRef>(right);
    if (!variable || variable->environment != self->environment) return {};
    return added(require_live(*variable));
}

/// `e * x` for an owned `e` and a live variable `x`.
Object product_shortcut(PyObject* left, PyObject* right) {
    const ExpressionHandle* handle = peek_exact<ExpressionHandle>(left);
    const Expression* self = handle ? handle->owned() : nullptr;
    const VarRef* variable = peek_exact<VarRef>(right);
    if (!self || !variable) return {};
    require_live(*variable);
    require_fresh(*self);
    if (self->environment == variable->environment) {
        // The era first: reconciling two eras reads the marks, which puts a monomial in the sorted store.
        const Era era = joint_era(*self, *variable);
        if (const auto factors = distinct_factors(*self, variable->id))
            return make_expression_object([&] noexcept { return distinct_product(*self, *factors, era); });
    }
    return product_object(mul_expression_variable(*self, *variable));
}

template <auto change>
Expression sum(const ExpressionHandle& self, const Object& other) {
    const Operand operand = operand_of(other);
    return changed<change>(clone_expression_arg(self), operand);
}

Expression multiply(const ExpressionHandle& self, const Object& other) {
    const Operand operand = operand_of(other);
    return changed<multiply_assign>(read_expression(self), operand);
}

std::variant<Expression, NotImplemented> subtract_from(const ExpressionHandle& self, const Object& other) {
    const auto number = try_float(other);
    if (!number) return NotImplemented{};
    return changed<add_assign>(negate_expression(read_expression(self)), *number);
}

/// What a model's objective takes in must not mark a slot that another variable has taken since, and must fit
/// the model's environment.
void require_fit(const Operand& operand, const Environment& environment) {
    const auto* expression = std::get_if<Expression>(&operand);
    if (expression && expression_marks_replaced_variable(*expression)) raise(VariableNotExistingErr{});
    if (!operand_fits_environment(operand, environment)) raise(DifferentEnvsErr{});
}

template <auto change>
void in_place(ExpressionHandle& self, const Object& other) {
    const Operand operand = is_payload_of(self, other) ? read_expression(self) : operand_of(other);
    require_fresh(self);
    if (const auto environment = self.model_environment()) require_fit(operand, *environment);
    or_raise(self.edit([&](Expression& target) { return change(target, operand); }));
}

auto power(const ExpressionHandle& self, std::int64_t exponent, bool has_modulus) {
    return expression_power(read_expression(self), checked_exponent(exponent, has_modulus),
                            expression_environment(self), check_signals);
}

template <Comparator comparator>
auto compare(const ExpressionHandle& self, const Object& other) {
    // The commonest right side, a float or an int, is known by its exact type.
    const auto number = exact_number(other.get());
    const Operand operand = number ? Operand(*number) : operand_of(other);
    return build_constraint_from_comparison(read_expression(self), comparator, operand);
}

}  // namespace expression

}  // namespace

std::optional<double> exact_integer(PyObject* object) {
    if (!PyLong_CheckExact(object)) return std::nullopt;
    const double value = PyLong_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        return std::nullopt;
    }
    return value;
}

std::optional<Operand> try_operand(const Object& object, ConversionFailed failed) {
    if (is_instance<ExpressionHandle>(object)) return extract<Expression>(object);
    // Only a subclass of `Variable` can be a number as well.
    if (!Py_IS_TYPE(object.get(), type_object<VarRef>())) {
        if (const auto number = try_float(object, failed)) return *number;
        if (!is_instance<VarRef>(object)) return std::nullopt;
    }
    return require_live(*Ref<VarRef>(object));
}

void add_in_place(ExpressionHandle& self, const Object& other) {
    Expression* target = self.owned();
    const ExpressionHandle* item = peek_exact<ExpressionHandle>(other.get());
    const Expression* addend = item && item != &self ? item->owned() : nullptr;
    if (target && addend && addend->environment == target->environment) {
        require_fresh(*target, *addend);
        return or_raise(add_assign_expression(*target, *addend));
    }
    if (target) require_fresh(*target);
    if (target && addend) return or_raise(add_assign_expression(*target, require_fresh(*addend)));
    const auto number = target ? exact_number(other.get()) : std::nullopt;
    if (number) return or_raise(add_assign(*target, *number));
    expression::in_place<add_assign>(self, other);
}

CheckedAddend check_add_in_place(const ExpressionHandle& self, const Object& other) {
    if (is_payload_of(self, other)) return {};
    Operand operand = operand_of(other);
    if (const auto environment = self.model_environment()) expression::require_fit(operand, *environment);
    const Environment target = self.read([](const Expression& expression) { return expression.environment; });
    if (!operand_shares_environment(operand, target)) raise(DifferentEnvsErr{});
    if (auto* variable = std::get_if<VarRef>(&operand)) return std::move(*variable);
    if (const auto* number = std::get_if<double>(&operand)) return *number;
    return {};
}

void add_checked_in_place(ExpressionHandle& self, const Object& other, const CheckedAddend& checked) {
    if (std::holds_alternative<std::monostate>(checked)) return add_in_place(self, other);
    const auto* number = std::get_if<double>(&checked);
    const Operand operand = number ? Operand(*number) : Operand(std::get<VarRef>(checked));
    or_raise(self.edit([&](Expression& target) { return add_assign(target, operand); }));
}

Members variable_operators() {
    using namespace variable;
    return {
        slot::binary<add, add, with_number<true>>(Py_nb_add),
        slot::binary<subtract, subtract_from>(Py_nb_subtract),
        slot::binary<multiply, multiply, product>(Py_nb_multiply),
        slot::negative<negate>(),
        slot::power<VarRef, power>(),
        slot::comparison<equal, compare<Comparator::Le>, compare<Comparator::Ge>>(),
        numpy_priority(),
    };
}

Members expression_operators() {
    using namespace expression;
    return {
        slot::binary<sum<add_assign>, sum<add_assign>, sum_shortcut>(Py_nb_add),
        slot::binary<sum<subtract_assign>, subtract_from>(Py_nb_subtract),
        slot::binary<multiply, multiply, product_shortcut>(Py_nb_multiply),
        slot::negative<negate_expression>(),
        slot::power<ExpressionHandle, power>(),
        slot::in_place<add_in_place>(Py_nb_inplace_add),
        slot::in_place<in_place<subtract_assign>>(Py_nb_inplace_subtract),
        slot::in_place<in_place<multiply_assign>>(Py_nb_inplace_multiply),
        slot::comparison<compare<Comparator::Eq>, compare<Comparator::Le>, compare<Comparator::Ge>>(),
        numpy_priority(),
    };
}

}  // namespace velmora::py

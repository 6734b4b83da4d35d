#pragma once

#include "py_bindings/binding/convert.hpp"
#include "py_bindings/model_part.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {

using ExpressionHandle = ModelPart<Expression, &Model::objective>;

/// Every term of a sum in Python makes one expression and lets go of another.
template <>
inline constexpr int spare_objects<ExpressionHandle> = 64;

ClassSpec describe_class(Type<ExpressionHandle>);

/// Raises `VariableNotExistingError` for a stale expression (`expression_is_stale`).
inline const Expression& require_fresh(const Expression& expression) {
    if (expression_is_stale(expression)) [[unlikely]]
        raise_variable_not_existing();
    return expression;
}

/// Raises `VariableNotExistingError` when a left side is stale.
inline const ConstraintCollection& require_fresh(const ConstraintCollection& constraints) {
    for (const auto& entry : constraints) require_fresh(entry.constraint.lhs);
    return constraints;
}

/// Raises `VariableNotExistingError` when the objective or a left side is stale; one comparison while no
/// slot of the model's environment was ever taken again.
inline const Model& require_fresh(const Model& model) {
    if (model_marks_replaced_variable(model)) [[unlikely]]
        raise_variable_not_existing();
    return model;
}

/// `require_fresh` for two expressions of one environment, which is read once.
inline void require_fresh(const Expression& a, const Expression& b) {
    const bool may_be_stale = read_or_panic(a.environment, [&](const EnvironmentRecord& record) noexcept {
        return record.may_be_stale(std::min(a.era, b.era));
    });
    if (may_be_stale) [[unlikely]] {
        require_fresh(a);
        require_fresh(b);
    }
}

/// `require_fresh` for the expression of an object, which is not copied: a view's is a model's objective.
inline void require_fresh(const ExpressionHandle& handle) {
    if (handle.read([](const Expression& expression) { return expression_is_stale(expression); }))
        [[unlikely]]
        raise_variable_not_existing();
}

/// A copy to read. The terms are sorted first, so that the next copy finds them sorted. It may be stale, so
/// only what never fails, printing, reads it.
inline Expression read_expression_as_is(const ExpressionHandle& handle) {
    return handle.read([](const Expression& expression) {
        expression.terms.put_in_order();
        return expression;
    });
}

/// A copy to read; it raises for a stale expression.
inline Expression read_expression(const ExpressionHandle& handle) {
    Expression expression = read_expression_as_is(handle);
    require_fresh(expression);
    return expression;
}

/// A copy to keep or to add to, for which nothing is sorted; it raises for a stale expression.
inline Expression clone_expression_arg(const ExpressionHandle& handle) {
    Expression expression = handle.read([](const Expression& expression) {
        expression.terms.prepare_to_fork();
        return expression;
    });
    require_fresh(expression);
    return expression;
}

/// A new `Expression` object whose record is what `make()` returns, made in place.
template <class Make>
    requires std::is_nothrow_invocable_r_v<Expression, Make&>
Object make_expression_object(Make make) {
    struct Made {
        Make& make;
        // Converting the result of a call is the one way that it can be made right where it belongs.
        operator Expression() const noexcept { return make(); }  // NOLINT(google-explicit-constructor)
    };
    return emplace_instance<ExpressionHandle>(std::in_place, Made{make});
}

/// For a view, the environment of its model.
Environment expression_environment(const ExpressionHandle& handle);

template <>
struct Converter<Expression> {
    static Object to(Expression&& expression) {
        return emplace_instance<ExpressionHandle>(std::move(expression));
    }
    static Object to(const Expression& expression) { return to(Expression(expression)); }
    static Expression from(const Object& object) { return read_expression(*Ref<ExpressionHandle>(object)); }
};

/// What replaces a variable: an `Expression`, or a live `Variable`.
struct Replacement {
    Expression expression;
};

template <>
struct Converter<Replacement> {
    static Replacement from(const Object& object);
};

}  // namespace velmora::py

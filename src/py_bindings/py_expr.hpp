#pragma once

#include "py_bindings/binding/convert.hpp"
#include "py_bindings/model_part.hpp"

namespace velmora::py {

using ExpressionHandle = ModelPart<Expression, &Model::objective>;

/// Every term of a sum in Python makes one expression and lets go of another.
template <>
inline constexpr int spare_objects<ExpressionHandle> = 64;

ClassSpec describe_class(Type<ExpressionHandle>);

/// A copy to read. The terms are sorted first, so that the next copy finds them sorted.
inline Expression read_expression(const ExpressionHandle& handle) {
    return handle.read([](const Expression& expression) {
        expression.terms.put_in_order();
        return expression;
    });
}

/// A copy to keep or to add to, for which nothing is sorted.
inline Expression clone_expression_arg(const ExpressionHandle& handle) {
    return handle.read([](const Expression& expression) {
        expression.terms.prepare_to_fork();
        return expression;
    });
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

#pragma once

#include "core/constraints/constraint.hpp"
#include "py_bindings/binding/convert.hpp"
#include "py_bindings/py_expr.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Comparator>);
ClassSpec describe_class(Type<SharedConstraint>);

/// A constraint from a comparison lives until it has been added to a model.
template <>
inline constexpr int spare_objects<SharedConstraint> = 8;

template <>
struct Converter<Constraint> {
    static Object to(Constraint&& constraint) {
        return make_instance(SharedConstraint(std::move(constraint)));
    }
    static Object to(const Constraint& constraint) { return to(Constraint(constraint)); }
    static Constraint from(const Object& object) {
        Constraint constraint = *lock_or_panic(*Ref<SharedConstraint>(object));
        require_fresh(constraint.lhs);
        return constraint;
    }
};

}  // namespace velmora::py

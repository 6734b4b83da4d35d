#pragma once

#include "core/constraints/constraint.hpp"
#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Comparator>);
ClassSpec describe_class(Type<SharedConstraint>);

template <>
struct Converter<Constraint> {
    static Object to(Constraint constraint) { return make_instance(SharedConstraint(std::move(constraint))); }
    static Constraint from(const Object& object) { return *lock_or_panic(*Ref<SharedConstraint>(object)); }
};

}  // namespace velmora::py

#pragma once

#include "py_bindings/binding/convert.hpp"
#include "py_bindings/model_part.hpp"

namespace velmora::py {

using ConstraintCollectionSource = ModelPart<ConstraintCollection, &Model::constraints>;

ClassSpec describe_class(Type<ConstraintCollectionSource>);

inline ConstraintCollection clone_constraint_collection(const ConstraintCollectionSource& source) {
    return source.read([](const ConstraintCollection& constraints) { return constraints; });
}

/// Stores a copy. A given name first becomes the name of `constraint` itself, and stays so whatever follows.
void add_constraint(ConstraintCollectionSource& self, const SharedConstraint& constraint,
                    std::optional<std::string_view> name);

template <>
struct Converter<ConstraintCollection> {
    static Object to(ConstraintCollection constraints) {
        return make_instance(ConstraintCollectionSource(std::move(constraints)));
    }
    static ConstraintCollection from(const Object& object) {
        return clone_constraint_collection(*Ref<ConstraintCollectionSource>(object));
    }
};

}  // namespace velmora::py

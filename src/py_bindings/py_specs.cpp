#include "py_bindings/py_specs.hpp"

#include "py_bindings/binding/enumeration.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

using Limit = std::optional<std::uint64_t>;

ModelSpecs create(std::optional<Sense> sense, const std::optional<std::vector<Vtype>>& vtypes,
                  const std::optional<std::vector<ConstraintType>>& constraints, Limit max_degree,
                  Limit max_constraint_degree, Limit max_num_variables) {
    return {sense,      vtypes.transform(vtype_set), constraints.transform(constraint_type_set),
            max_degree, max_constraint_degree,       max_num_variables};
}

template <auto field>
auto set_members(const ModelSpecs& self) {
    return (self.*field).transform([](auto set) { return set.members(); });
}

}  // namespace

ClassSpec describe_class(Type<ConstraintType>) {
    constexpr auto name = member_name<ConstraintType, constraint_type_names>;
    const Members members{property<name>("name"), property<name>("value"),
                          enumeration_equality<ConstraintType>()};
    return {.name = "ConstraintType",
            .members = enumeration<ConstraintType, constraint_type_names>() + members};
}

ClassSpec describe_class(Type<ModelSpecs>) {
    const Members members{
        constructor<create,
                    "ModelSpecs(sense=None, vtypes=None, constraints=None, max_degree=None, "
                    "max_constraint_degree=None, max_num_variables=None)">(),
        property<&ModelSpecs::sense>("sense"),
        property<set_members<&ModelSpecs::vtypes>>("vtypes"),
        property<set_members<&ModelSpecs::constraints>>("constraints"),
        property<&ModelSpecs::max_degree>("max_degree"),
        property<&ModelSpecs::max_constraint_degree>("max_constraint_degree"),
        property<&ModelSpecs::max_num_variables>("max_num_variables"),
        method<specs_satisfied, "satisfies($self, other)">(
            "Whether these specs stay within all that `other` states."),
        slot::str<format_model_specs>(),
    };
    return {.name = "ModelSpecs", .subclassable = true, .members = members};
}

}  // namespace velmora::py

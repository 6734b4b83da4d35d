#include "core/specs/specs.hpp"

#include <algorithm>

#include "core/model/model.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

ConstraintType constraint_type_of(Comparator comparator) {
    if (comparator == Comparator::Eq) return ConstraintType::Equality;
    return comparator == Comparator::Le ? ConstraintType::LessEqual : ConstraintType::GreaterEqual;
}

bool stays_within(Sense tested, Sense required) { return tested == required; }
bool stays_within(std::uint64_t tested, std::uint64_t required) { return tested <= required; }

template <class Enum>
bool stays_within(EnumSet<Enum> tested, EnumSet<Enum> required) {
    return tested.is_subset_of(required);
}

std::string field_text(Sense sense) { return std::string(format_sense(sense)); }
std::string field_text(std::uint64_t number) { return concat(number); }
std::string field_text(EnumSet<Vtype> vtypes) { return join(vtypes.members(), " | ", vtype_name); }

std::string field_text(EnumSet<ConstraintType> types) {
    return join(types.members(), " | ",
                [](ConstraintType type) { return constraint_type_names[std::to_underlying(type)]; });
}

}  // namespace

EnumSet<Vtype> vtype_set(const std::vector<Vtype>& vtypes) {
    EnumSet<Vtype> set;
    for (const Vtype vtype : vtypes) set.insert(vtype);
    return set;
}

EnumSet<ConstraintType> constraint_type_set(const std::vector<ConstraintType>& types) {
    EnumSet<ConstraintType> set;
    for (const ConstraintType type : types) {
        set.insert(type);
        if (type != ConstraintType::Inequality) continue;
        set.insert(ConstraintType::LessEqual);
        set.insert(ConstraintType::GreaterEqual);
    }
    return set;
}

ModelSpecs model_specs(const Model& model) {
    EnumSet<ConstraintType> types;
    std::size_t constraint_degree = 0;
    const std::vector<VarId> variables = model_variable_ids(model, [&](const Constraint& constraint) {
        types.insert(constraint_type_of(constraint.comparator));
        constraint_degree = std::max(constraint_degree, constraint.lhs.degree());
    });
    return {model.sense,
            vtype_set(vtypes_of_variables(model, variables)),
            types,
            model.objective.degree(),
            constraint_degree,
            variables.size()};
}

bool specs_satisfied(const ModelSpecs& tested, const ModelSpecs& requirement) {
    const auto is_met = [&](auto field) {
        return !(requirement.*field) ||
               (tested.*field && stays_within(*(tested.*field), *(requirement.*field)));
    };
    return is_met(&ModelSpecs::sense) && is_met(&ModelSpecs::vtypes) && is_met(&ModelSpecs::constraints) &&
           is_met(&ModelSpecs::max_degree) && is_met(&ModelSpecs::max_constraint_degree) &&
           is_met(&ModelSpecs::max_num_variables);
}

std::string format_model_specs(const ModelSpecs& specs) {
    const auto text = [](const auto& field) { return field ? field_text(*field) : "None"; };
    return concat("ModelSpecs(sense=", text(specs.sense), ", vtype=", text(specs.vtypes),
                  ", constraints=", text(specs.constraints), ", max_degree=", text(specs.max_degree),
                  ", max_constraint_degree=", text(specs.max_constraint_degree),
                  ", max_num_variables=", text(specs.max_num_variables), ')');
}

}  // namespace velmora

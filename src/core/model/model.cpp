#include "core/model/model.hpp"

#include <algorithm>
#include <boost/dynamic_bitset.hpp>

#include "core/expression/substitution.hpp"
#include "utils/expected.hpp"

namespace velmora {

Model new_model(std::optional<std::string_view> name, Sense sense, Environment environment) {
    return {{environment}, std::string(name.value_or("unnamed")), {}, std::move(environment), sense};
}

std::expected<void, DifferentEnvsErr> adopt_expression(Expression& expression,
                                                       const Environment& environment) {
    if (!expression_fits_environment(expression, environment)) return std::unexpected(DifferentEnvsErr{});
    expression.environment = environment;
    return {};
}

std::expected<void, DifferentEnvsErr> adopt_constraint(Constraint& constraint,
                                                       const Environment& environment) {
    return adopt_expression(constraint.lhs, environment);
}

std::expected<void, DifferentEnvsErr> adopt_constraints(ConstraintCollection& constraints,
                                                        const Environment& environment) {
    if (!constraints_fit_environment(constraints, environment)) return std::unexpected(DifferentEnvsErr{});
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        // Only a twin's left side is written, so a collection of the model's own shares its entries still.
        if (constraints[i].constraint.lhs.environment != environment)
            constraints.edit_lhs(i).environment = environment;
    }
    return {};
}

Model deep_clone_model(const Model& model) {
    model.objective.terms.put_in_order();
    Model copy = model;
    copy.environment = deep_clone_environment(model.environment);
    copy.objective.environment = copy.environment;
    for (std::size_t i = 0; i < copy.constraints.size(); ++i)
        copy.constraints.edit_lhs(i).environment = copy.environment;
    return copy;
}

std::expected<void, DifferentEnvsErr> substitute_in_model(Model& model, const VarRef& target,
                                                          Expression replacement) {
    if (target.environment != model.environment) return std::unexpected(DifferentEnvsErr{});
    const Substitution substitution = TRY(Substitution::of(target, std::move(replacement)));
    Expression objective = TRY(substitution.apply(model.objective));
    ConstraintCollection constraints = model.constraints;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Expression& lhs = constraints.edit_lhs(i);
        lhs = TRY(substitution.apply(lhs));
    }
    if (substitution.eliminates_target()) remove_variable(target);
    model.objective = std::move(objective);
    model.constraints = std::move(constraints);
    return {};
}

std::vector<VarId> model_variable_ids(const Model& model,
                                      const std::function<void(const Constraint&)>& visit) {
    boost::dynamic_bitset<> seen(lock_or_panic(model.environment)->variables.size());
    std::vector<VarId> ids;
    const auto collect = [&](const Expression& expression) {
        for (const VarId id : expression.terms->active) {
            if (id >= seen.size()) fault("variable index past the end of its environment");
            if (!seen.test_set(id)) ids.push_back(id);
        }
    };
    collect(model.objective);
    for (const auto& [key, constraint] : model.constraints) {
        if (visit) visit(constraint);
        collect(constraint.lhs);
    }
    return ids;
}

std::vector<Vtype> model_vtypes(const Model& model) {
    return vtypes_of_variables(model, model_variable_ids(model));
}

std::vector<Vtype> vtypes_of_variables(const Model& model, std::span<const VarId> ids) {
    std::vector<Vtype> found;
    const auto environment = lock_or_panic(model.environment);
    for (const VarId id : ids) {
        const Vtype vtype = environment->at(id).vtype;
        if (std::ranges::find(found, vtype) == found.end()) found.push_back(vtype);
    }
    return found;
}

bool model_equals(const Model& a, const Model& b) {
    return a.name == b.name && a.sense == b.sense && a.environment == b.environment &&
           a.objective.environment == b.objective.environment &&
           expression_equal_fields(a.objective, b.objective) &&
           constraint_collections_equal_terms(a.constraints, b.constraints);
}

bool model_equal_contents(const Model& a, const Model& b) {
    return a.name == b.name && a.sense == b.sense &&
           environments_equal_contents(a.environment, b.environment) &&
           expression_equal_contents(a.objective, b.objective) &&
           constraint_collections_equal(a.constraints, b.constraints);
}

}  // namespace velmora

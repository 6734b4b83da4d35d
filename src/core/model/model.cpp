#include "core/model/model.hpp"

#include <algorithm>
#include <boost/dynamic_bitset.hpp>

#include "core/expression/substitution.hpp"
#include "utils/expected.hpp"

namespace velmora {

Model new_model(std::optional<std::string_view> name, Sense sense, Environment environment) {
    return {constant_expression(environment),
            std::string(name.value_or("unnamed")),
            {},
            std::move(environment),
            sense};
}

namespace {

/// What fits a twin marks only live slots of its own environment, which it means now, and so means their
/// twins in the present era of the twin.
void move_into_twin(Expression& expression, const Environment& environment) {
    expression.environment = environment;
    expression.era = lock_or_panic(environment)->era;
}

}  // namespace

std::expected<void, AdoptionErr> adopt_expression(Expression& expression, const Environment& environment) {
    TRY(bring_expression_up_to_date(expression));
    if (!expression_fits_environment(expression, environment)) return std::unexpected(DifferentEnvsErr{});
    if (expression.environment != environment) move_into_twin(expression, environment);
    return {};
}

std::expected<void, AdoptionErr> adopt_constraint(Constraint& constraint, const Environment& environment) {
    return adopt_expression(constraint.lhs, environment);
}

std::expected<void, AdoptionErr> adopt_constraints(ConstraintCollection& constraints,
                                                   const Environment& environment) {
    for (const auto& entry : constraints) {
        if (expression_marks_replaced_variable(entry.constraint.lhs))
            return std::unexpected(VariableNotExistingErr{});
    }
    if (!constraints_fit_environment(constraints, environment)) return std::unexpected(DifferentEnvsErr{});
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        // Only a twin's left side is written, so a collection of the model's own shares its entries still.
        if (constraints[i].constraint.lhs.environment != environment)
            move_into_twin(constraints.edit_lhs(i), environment);
    }
    return {};
}

bool model_marks_replaced_variable(const Model& model) {
    const auto [may_be_stale, era] =
        read_or_panic(model.environment, [&](const EnvironmentRecord& record) noexcept {
            return std::pair(record.may_be_stale(model.fresh_in), record.era);
        });
    if (!may_be_stale) [[likely]]
        return false;
    const bool is_stale =
        expression_is_stale(model.objective) || std::ranges::any_of(model.constraints, [](const auto& entry) {
            return expression_is_stale(entry.constraint.lhs);
        });
    if (!is_stale) model.fresh_in = era;
    return is_stale;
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

std::expected<void, AdoptionErr> substitute_in_model(Model& model, const VarRef& target,
                                                     Expression replacement) {
    if (variable_is_replaced(target) || expression_marks_replaced_variable(replacement) ||
        model_marks_replaced_variable(model)) {
        return std::unexpected(VariableNotExistingErr{});
    }
    if (target.environment != model.environment) return std::unexpected(DifferentEnvsErr{});
    const Substitution substitution = TRY(Substitution::of(target, std::move(replacement)));
    Expression objective = TRY(substitution.apply(model.objective));
    ConstraintCollection constraints = model.constraints;
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        Expression& lhs = constraints.edit_lhs(i);
        lhs = TRY(substitution.apply(lhs));
    }
    if (substitution.eliminates_target()) {
        remove_variable(target);
        // The target is marked no more, so the removal leaves what is clean clean, and only the check of that
        // is then due.
        std::ignore = bring_expression_up_to_date(objective);
        for (std::size_t i = 0; i < constraints.size(); ++i)
            std::ignore = bring_expression_up_to_date(constraints.edit_lhs(i));
    }
    model.objective = std::move(objective);
    model.constraints = std::move(constraints);
    return {};
}

namespace {

/// Calls `found` with each variable of `model_variable_ids`, in that order.
template <class Found>
void for_each_model_variable(const Model& model, const std::function<void(const Constraint&)>& visit,
                             Found found) {
    boost::dynamic_bitset<> seen(lock_or_panic(model.environment)->variables.size());
    const auto collect = [&](const Expression& expression) {
        for (const VarId id : expression.terms->active) {
            if (id >= seen.size()) fault("variable index past the end of its environment");
            if (!seen.test_set(id)) found(id);
        }
    };
    collect(model.objective);
    for (const auto& [key, constraint] : model.constraints) {
        if (visit) visit(constraint);
        collect(constraint.lhs);
    }
}

}  // namespace

std::vector<VarId> model_variable_ids(const Model& model,
                                      const std::function<void(const Constraint&)>& visit) {
    std::vector<VarId> ids;
    for_each_model_variable(model, visit, [&](VarId id) { ids.push_back(id); });
    return ids;
}

std::size_t count_active_variables(const Model& model) {
    std::size_t count = 0;
    for_each_model_variable(model, nullptr, [&](VarId) { ++count; });
    return count;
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

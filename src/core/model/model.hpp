#pragma once

#include <functional>

#include "core/constraints/collection.hpp"
#include "core/model/sense.hpp"

namespace velmora {

/// The objective and every left side fit the environment (`expression_fits_environment`), so their indices
/// can be read as its variables. Some of those may have been removed since, and their slots taken by others.
struct Model {
    Expression objective;
    std::string name;
    ConstraintCollection constraints;
    Environment environment;
    Sense sense = Sense::Min;
    /// An era of the environment in which neither the objective nor a left side was stale. What comes in is
    /// refused when stale, so the model stays so until a slot is taken again.
    mutable Era fresh_in = 0;
};

/// Held by a Python `Model` and by the views on its objective and its constraints.
using SharedModel = Shared<Model>;

/// Without an objective or constraints; "unnamed" by default.
Model new_model(std::optional<std::string_view> name, Sense sense,
                Environment environment = new_environment());

using AdoptionErr = std::variant<VariableNotExistingErr, DifferentEnvsErr>;

/// Makes what a model is to store refer to the model's environment. Refused when it marks a slot that another
/// variable has taken since it was made, and unless each variable that it marks is the same live variable
/// there, as in a copy or a decoded twin of that environment.
std::expected<void, AdoptionErr> adopt_expression(Expression& expression, const Environment& environment);
std::expected<void, AdoptionErr> adopt_constraint(Constraint& constraint, const Environment& environment);
std::expected<void, AdoptionErr> adopt_constraints(ConstraintCollection& constraints,
                                                   const Environment& environment);

/// Whether the objective or a left side marks a slot that another variable has taken since it was made.
bool model_marks_replaced_variable(const Model& model);

/// A copy in a new copy of the environment.
Model deep_clone_model(const Model& model);

/// Replaces `target` everywhere, and removes it from the environment unless the replacement holds it. A
/// constant that this brings into a left side stays there. Refused when the target, the replacement or the
/// model marks a slot that another variable has taken since. A failure changes nothing.
std::expected<void, AdoptionErr> substitute_in_model(Model& model, const VarRef& target,
                                                     Expression replacement);

/// The variables marked in the objective and then in each left side, each once, in that order. `visit` sees
/// each constraint on the way, for a caller that needs both and would rather walk a large model once.
std::vector<VarId> model_variable_ids(const Model& model,
                                      const std::function<void(const Constraint&)>& visit = nullptr);

/// The number of `model_variable_ids`, found without listing them.
std::size_t count_active_variables(const Model& model);

/// The types of those variables, in the order of their first occurrence.
std::vector<Vtype> model_vtypes(const Model& model);

/// The types of the variables `ids`, each once, in the order of `ids`.
std::vector<Vtype> vtypes_of_variables(const Model& model, std::span<const VarId> ids);

/// Equal in one and the same environment. Everything that the hash covers in the objective counts.
bool model_equals(const Model& a, const Model& b);

/// Equal, with the environments compared by their contents.
bool model_equal_contents(const Model& a, const Model& b);

}  // namespace velmora

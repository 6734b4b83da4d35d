#include "py_bindings/py_model.hpp"

#include "core/writer/model_repr.hpp"
#include "core/writer/model_writer.hpp"
#include "hashing/model_hash.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_blob.hpp"
#include "py_bindings/py_bounds.hpp"
#include "py_bindings/py_constr.hpp"
#include "py_bindings/py_constr_collection.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_evaluation.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr.hpp"
#include "py_bindings/py_model_doc.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_specs.hpp"
#include "py_bindings/py_var.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

PyModel create(std::optional<std::string_view> name, std::optional<Sense> sense,
               std::optional<Environment> env) {
    if (!env) env = active_environment();
    return {
        SharedModel(new_model(name, sense.value_or(Sense::Min), env ? *std::move(env) : new_environment()))};
}

template <auto field>
auto read_field(const PyModel& self) {
    return (*lock_or_panic(self.model)).*field;
}

constexpr auto environment = read_field<&Model::environment>;

void set_name(const PyModel& self, std::string name) { lock_or_panic(self.model)->name = std::move(name); }
void set_sense(PyModel& self, Sense sense) { lock_or_panic(self.model)->sense = sense; }

/// The former entries are handed back so that they outlive the borrow: a value's `__del__` may use the model.
Object set_metadata(PyModel& self, ModelMetadata metadata) {
    return std::exchange(self.metadata, std::move(metadata)).entries;
}

ExpressionHandle objective(const PyModel& self) { return ExpressionHandle(self.model); }

/// `model.objective += t` ends by assigning the model its own view. The terms are sorted as they are stored,
/// while the model is small, so that the sorting's scratch space serves what the model takes on next.
void replace_objective(PyModel& self, const ExpressionHandle& expression) {
    if (expression.is_view_of(self.model)) return;
    Expression copy = read_expression(expression);
    or_raise(adopt_expression(copy, environment(self)));
    lock_or_panic(self.model)->objective = std::move(copy);
}

void set_objective(PyModel& self, const ExpressionHandle& expression, std::optional<Sense> sense) {
    replace_objective(self, expression);
    if (sense) set_sense(self, *sense);
}

void add_objective(PyModel& self, const Ref<ExpressionHandle>& expression) {
    ExpressionHandle view = objective(self);
    add_in_place(view, expression.object());
}

ConstraintCollectionSource constraints(const PyModel& self) { return ConstraintCollectionSource(self.model); }

void replace_constraints(PyModel& self, const ConstraintCollectionSource& source) {
    if (source.is_view_of(self.model)) return;
    ConstraintCollection copy = clone_constraint_collection(source);
    or_raise(adopt_constraints(copy, environment(self)));
    lock_or_panic(self.model)->constraints = std::move(copy);
}

void add_model_constraint(PyModel& self, const SharedConstraint& constraint,
                          std::optional<std::string_view> name) {
    ConstraintCollectionSource view = constraints(self);
    add_constraint(view, constraint, name);
}

std::size_t num_constraints(const PyModel& self) { return lock_or_panic(self.model)->constraints.size(); }

template <auto create_in>
auto add_variable(const PyModel& self, std::string_view name, std::optional<Vtype> vtype, BoundValue lower,
                  BoundValue upper) {
    std::optional<LazyBounds> bounds;
    if (lower.side || upper.side) bounds = {lower.side, upper.side};
    return create_in(environment(self), name, vtype.value_or(Vtype::Binary), bounds);
}

auto get_variable(const PyModel& self, std::string_view name) {
    return find_variable(environment(self), name);
}

std::vector<VarRef> variables(const Model& self, std::optional<bool> active) {
    std::vector<VarRef> live = live_variable_refs(self.environment);
    if (active == true)
        std::erase_if(live, [&](const VarRef& each) { return !self.objective.terms->is_active(each.id); });
    return live;
}

void substitute(PyModel& self, const VarRef& target, Replacement replacement) {
    const auto outcome =
        substitute_in_model(*lock_or_panic(self.model), target, std::move(replacement.expression));
    if (!outcome) {
        if (const auto* error = std::get_if<DifferentEnvsErr>(&outcome.error()))
            throw different_envs_error(*error);
        raise(outcome.error());
    }
}

bool satisfies(const Model& self, const ModelSpecs& specs) {
    return specs_satisfied(model_specs(self), specs);
}

template <auto equal>
bool compare(const PyModel& self, const PyModel& other) {
    for (const SharedModel& model : {self.model, other.model}) {
        if (model_marks_replaced_variable(*lock_or_panic(model))) raise_variable_not_existing();
    }
    return shared_records_equal(self.model, other.model, equal);
}

}  // namespace

namespace {

/// A copy that may be stale, which only printing reads.
Model model_as_is(const SharedModel& shared) {
    const auto model = lock_or_panic(shared);
    model->objective.terms.put_in_order();
    return *model;
}

/// Printing never raises: a stale model shows the removed variables as empty slots.
std::string text(const PyModel& self) { return model_text(model_as_is(self.model)); }
std::string debug_text(const PyModel& self) { return model_repr(model_as_is(self.model)); }

}  // namespace

Model Converter<Model>::from(const Object& object) {
    const SharedModel shared = extract<SharedModel>(object);
    // Checked in place, so that the model keeps what the check found out.
    if (model_marks_replaced_variable(*lock_or_panic(shared))) raise_variable_not_existing();
    return model_as_is(shared);
}

ClassSpec describe_class(Type<PyModel>) {
    namespace doc = doc::model;
    const Members members{
        constructor<create, "Model(name=None, sense=None, env=None)">(),
        property<&PyModel::metadata, set_metadata, "_metadata">("_metadata"),
        property<read_field<&Model::name>, set_name, "name">("name", "Get the name of the model."),
        property<read_field<&Model::sense>>("sense", "Get the sense of the model"),
        property<environment>("environment", "Get the environment in which this model is defined."),
        property<objective, replace_objective, "value">("objective", "Get the objective, as a live view."),
        property<constraints, replace_constraints, "value">("constraints",
                                                            "Get the constraints, as a live view."),
        property<num_constraints>("num_constraints",
                                  "Return the number of constraints defined in the model."),
        property<count_active_variables>("num_variables",
                                         "Return the number of variables defined in the model."),
        method<set_sense, "set_sense($self, sense)">(doc::set_sense),
        method<set_objective, "set_objective($self, expression, sense=None)">(doc::set_objective),
        method<add_objective, "add_objective($self, expression)">(),
        method<add_model_constraint, "add_constraint($self, constraint, name=None)">(doc::add_constraint),
        method<add_variable<create_variable>, "add_variable($self, name, vtype=None, lower=..., upper=...)">(
            doc::add_variable),
        method<add_variable<create_variable_with_fallback>,
               "add_variable_with_fallback($self, name, vtype=None, lower=..., upper=...)">(
            doc::add_variable_with_fallback),
        method<get_variable, "get_variable($self, name)">(doc::get_variable),
        method<variables, "variables($self, active=None)">(doc::variables),
        method<model_vtypes, "vtypes($self)">(doc::vtypes),
        method<substitute, "substitute($self, target, replacement)">(doc::substitute),
        method<model_specs, "get_specs($self)">(),
        method<satisfies, "satisfies($self, specs)">(),
        method<deep_clone_model, "deep_clone($self)">(),
        method<compare<model_equal_contents>, "equal_contents($self, other)">(),
        slot::comparison<compare<model_equals>>(),
        slot::hash<hash_model_content>(),
        slot::str<text>(),
        slot::repr<debug_text>(),
    };
    return {.name = "Model",
            .doc = doc::type,
            .subclassable = true,
            .members = members + model_evaluation() + model_blobs()};
}

}  // namespace velmora::py

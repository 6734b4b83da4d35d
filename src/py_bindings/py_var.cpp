#include "py_bindings/py_var.hpp"

#include "hashing/siphash.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_bounds.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

constexpr auto doc = R"(Represents a symbolic variable within an optimization environment.

Arithmetic on variables builds an `Expression`; comparing one with `<=`, `>=` or `==`
builds a `Constraint`, except that `==` between two variables tells whether they are
the same.

Parameters
----------
name : str
    Starts with a letter and holds only letters, digits, "_" and ",".
vtype : Vtype, optional
    Default is `Vtype.Binary`.
bounds : Bounds, optional
    Only for integer and real variables.
env : Environment, optional
    Default is the active environment.

Examples
--------
>>> import velmora as vl
>>> with vl.Environment():
...     y = vl.Variable("y", vl.Vtype.Integer, vl.Bounds(0, 5))
>>> print(y)
y: Integer { lower: 0, upper: 5 })";

auto new_variable(std::string_view name, std::optional<Vtype> vtype, const std::optional<LazyBounds>& bounds,
                  std::optional<Environment> env) {
    return create_variable(current_environment(std::move(env)), name, vtype.value_or(Vtype::Binary), bounds);
}

Variable record_of(const VarRef& self) { return or_raise(try_variable(self)); }

std::string name(const VarRef& self) { return std::string(record_of(self).name); }
Vtype vtype(const VarRef& self) { return record_of(self).vtype; }
LazyBounds bounds(const VarRef& self) { return LazyBounds::of(record_of(self).bounds()); }
Environment environment(const VarRef& self) { return require_live(self).environment; }
std::uint64_t hash(const VarRef& self) { return hash_name(name(self)); }
std::string text(const VarRef& self) { return format_variable_record(record_of(self)); }

std::string debug_text(const VarRef& self) {
    const Variable record = record_of(self);
    const std::uint64_t environment_id = lock_or_panic(self.environment)->id;
    return DebugText::tuple("Share", Layout::MultiLine)
        .item(format_variable_debug(record, environment_id, Layout::SingleLine))
        .finish();
}

}  // namespace

void raise_variable_not_existing() { raise(VariableNotExistingErr{}); }

const VarRef& require_unreplaced(const VarRef& variable) {
    if (variable_is_replaced(variable)) raise(VariableNotExistingErr{});
    return variable;
}

ClassSpec describe_class(Type<VarRef>) {
    const Members members{
        constructor<new_variable, "Variable(name, vtype=None, bounds=None, env=None)">(),
        property<&VarRef::id>("id"),
        property<name>("name", "Get the name of the variable."),
        property<vtype>("vtype"),
        property<bounds>("bounds", "Get the bounds of the variable."),
        property<environment>("_environment", "Get this variables's environment."),
        slot::hash<hash>(),
        slot::str<text>(),
        slot::repr<debug_text>(),
    };
    return {.name = "Variable", .doc = doc, .subclassable = true, .members = members + variable_operators()};
}

}  // namespace velmora::py

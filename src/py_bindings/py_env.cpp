#include "py_bindings/py_env.hpp"

#include "core/environment/environment_text.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_blob.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto environment = R"(Execution context for variable creation and expression scoping.

An environment holds named, typed and bounded variables. Variables, expressions,
constraints and models can be combined only when they share one environment.

Examples
--------
>>> import velmora as vl
>>> with vl.Environment() as env:
...     x = vl.Variable("x")
>>> "x" in env
True)";

constexpr auto enter = R"(Activate this environment for variable creation.

Returns
-------
Environment
    The current environment (self).

Raises
------
MultipleActiveEnvironmentsError
    If another environment is already active.)";

constexpr auto exit = R"(Deactivate this environment.

Called automatically at the end of a `with` block.)";

constexpr auto get_variable = R"(Get a variable by its label (name).

Parameters
----------
label : str
    The name/label of the variable

Returns
-------
Variable
    The variable with the specified label/name.

Raises
------
VariableNotExistingError
    If no variable with the specified name is registered.)";

}  // namespace doc

/// The active environment lives in the interpreter's dict for the thread, under the class as its key. Unlike
/// a `thread_local`, that dict is released with the interpreter lock held.
Object thread_dict() {
    PyObject* dict = PyThreadState_GetDict();
    if (!dict) throw std::bad_alloc();
    return Object::borrow(dict);
}

/// How many threads' dicts hold an environment, changed with the interpreter lock held. While it is zero,
/// which is nearly always, no dict needs reading. A thread that ends inside a `with` block leaves it too
/// high, which only costs that reading.
std::size_t active_count = 0;

PyObject* stored_environment() {
    return PyDict_GetItem(thread_dict().get(), class_object<Environment>().get());
}

Object activate_environment(const Ref<Environment>& self) {
    if (active_environment()) {
        throw make_error(ErrorClass::MultipleActiveEnvironmentsError,
                         "multiple active environments are not allowed");
    }
    thread_dict().set_item(class_object<Environment>(), self.object());
    ++active_count;
    return self.object();
}

void deactivate_environment(const Environment&, const Object&, const Object&, const Object&) {
    PyObject* stored = active_count != 0 ? stored_environment() : nullptr;
    const bool was_active = stored && stored != Py_None;
    thread_dict().set_item(class_object<Environment>(), Object::none());
    if (was_active) --active_count;
}

std::size_t num_live_variables(const Environment& self) { return lock_or_panic(self)->varcount(); }

bool environment_contains_name(const Environment& self, std::string_view name) {
    return lock_or_panic(self)->is_taken(name);
}

/// No two records have the same id, so they are equal only to themselves.
bool environments_equal(const Environment& self, const Environment& other) { return self == other; }

}  // namespace

std::optional<Environment> active_environment() {
    PyObject* active = active_count != 0 ? stored_environment() : nullptr;
    if (!active) return std::nullopt;
    return extract<std::optional<Environment>>(Object::borrow(active));
}

Environment current_environment(std::optional<Environment> given) {
    if (!given) given = active_environment();
    if (!given) throw make_error(ErrorClass::NoActiveEnvironmentFoundError, "no active environment found.");
    return *std::move(given);
}

ClassSpec describe_class(Type<Environment>) {
    const Members members{
        constructor<new_environment, "Environment()">(),
        method<activate_environment, "__enter__($self)">(doc::enter),
        method<deactivate_environment, "__exit__($self, _exc_type, _exc_value, _traceback)">(doc::exit),
        method<find_variable, "get_variable($self, name)">(doc::get_variable),
        method<environments_equal_contents, "equal_contents($self, other)">(),
        method<live_variable_refs, "variables($self)">(),
        property<num_live_variables>("num_variables"),
        slot::str<format_environment>(),
        slot::repr<format_environment_debug>(),
        slot::contains<environment_contains_name, "varname">(),
        slot::comparison<environments_equal>(),
    };
    return {.name = "Environment", .doc = doc::environment, .members = members + environment_blobs()};
}

}  // namespace velmora::py

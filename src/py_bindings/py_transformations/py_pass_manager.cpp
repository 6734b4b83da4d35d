#include "py_bindings/py_transformations/py_pass_manager.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_transformations/any_pass.hpp"
#include "py_bindings/py_transformations/pass_errors.hpp"
#include "py_bindings/py_transformations/py_ir.hpp"
#include "transformations/pass_manager.hpp"
#include "transformations/pass_text.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto run = R"(Run the passes on a copy of a model.

Parameters
----------
model : Model
    The model to transform. It is left as it is.

Returns
-------
IR
    The transformed model, the results of the analyses and the log of the run.

Raises
------
CompilationError
    If a pass fails, or requires a name that no pass before it provides.)";

constexpr auto backwards =
    R"(Map a solution of the transformed model back to the model that was given to `run`.

Parameters
----------
solution : Solution
    Samples over the variables of `ir.model`. It is left as it is.
ir : IR
    What `run` returned.

Returns
-------
Solution
    The samples over the original variables, evaluated on the original model.

Raises
------
CompilationError
    If a pass fails.
EvaluationError
    If the solution's variables are not those of the transformed model.)";

}  // namespace doc

PassManager create(const std::optional<std::vector<AnyPass>>& passes) {
    if (!passes) return {};
    return {any_passes_into_passes(*passes)};
}

void add(PassManager& self, const AnyPass& pass) {
    Pass checked = any_pass_into_pass(pass);
    self.passes.edit().push_back(std::move(checked));
}

auto run(const PassManager& self, const Model& model) { return pass_manager_run(self.passes, model); }

auto backwards(const PassManager& self, Solution solution, const IR& ir) {
    return pass_manager_backwards(self.passes, std::move(solution), ir);
}

std::string text(const PassManager& self) { return or_raise_outside_a_run(format_pass_manager(self.passes)); }
std::string debug_text(const PassManager& self) { return pass_manager_debug_text(self.passes); }

}  // namespace

ClassSpec describe_class(Type<PassManager>) {
    const Members members{
        constructor<create, "PassManager(passes=None)">(),
        method<add, "add($self, pass)">("Append a pass."),
        method<run, "run($self, model)">(doc::run),
        method<backwards, "backwards($self, solution, ir)">(doc::backwards),
        slot::str<text>(),
        slot::repr<debug_text>(),
    };
    return {.name = "PassManager", .module = "velmora._core.transformations", .members = members};
}

}  // namespace velmora::py

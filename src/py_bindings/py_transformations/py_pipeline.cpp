#include "py_bindings/py_transformations/py_pipeline.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_transformations/any_pass.hpp"
#include "py_bindings/py_transformations/pass_errors.hpp"
#include "transformations/pass_text.hpp"

namespace velmora::py {
namespace {

PyPipeline create(const std::vector<AnyPass>& passes, std::optional<std::string> name) {
    return {or_raise_outside_a_run(Pipeline::create(any_passes_into_passes(passes), std::move(name)))};
}

void add(PyPipeline& self, const AnyPass& pass) {
    or_raise_outside_a_run(self.pipeline.add(any_pass_into_pass(pass)));
}

/// The passes outlive the borrow: their `__del__` may use the pipeline.
void clear(const Object& self) { const Passes removed = RefMut<PyPipeline>(self)->pipeline.clear(); }

std::string name(const PyPipeline& self) { return self.pipeline.name(); }
Object passes(const PyPipeline& self) { return make_list(self.pipeline.passes(), any_pass_into_py); }
Names requirements(const PyPipeline& self) { return self.pipeline.required(); }

Object satisfies(const PyPipeline& self) {
    return Object::steal(PySet_New(to_python(self.pipeline.satisfied()).get()));
}

std::size_t length(const PyPipeline& self) { return self.pipeline.passes().size(); }
std::string text(const PyPipeline& self) { return or_raise_outside_a_run(format_pipeline(self.pipeline)); }

}  // namespace

ClassSpec describe_class(Type<PyPipeline>) {
    const Members members{
        constructor<create, "Pipeline(passes, name=None)">(),
        method<add, "add($self, pass)">("Append a pass. Every list that holds this pipeline will run it."),
        method<clear, "clear($self)">("Remove all passes. `requires` and `satisfies` stay as they are."),
        property<name>("name", "Get the name of the pipeline."),
        property<passes>("passes", "Get the passes, in order. Built-in ones come as copies."),
        property<requirements>("requires", "Get the names that passes before the pipeline must provide."),
        property<satisfies>("satisfies", "Get the names that passes after the pipeline may require."),
        slot::len<length>(),
        slot::repr<text>(),
    };
    return {.name = "Pipeline", .module = "builtins", .members = members};
}

}  // namespace velmora::py

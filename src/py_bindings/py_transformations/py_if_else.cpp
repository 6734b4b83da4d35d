#include "py_bindings/py_transformations/py_if_else.hpp"

#include "py_bindings/binding/callable.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_transformations/adapters.hpp"
#include "py_bindings/py_transformations/pass_errors.hpp"
#include "py_bindings/py_transformations/py_pipeline.hpp"

namespace velmora::py {
namespace {

PyIfElsePass create(Names requirements, const Callable<"Condition must be callable">& condition,
                    const Ref<PyPipeline>& then, const Ref<PyPipeline>& otherwise,
                    std::optional<std::string> name) {
    return {std::make_shared<IfElsePass>(or_raise_outside_a_run(
        IfElsePass::create(std::move(requirements), std::make_shared<PyCallback>(condition.callable),
                           std::make_shared<PyPipelineAdapter>(then.object()),
                           std::make_shared<PyPipelineAdapter>(otherwise.object()), std::move(name))))};
}

}  // namespace

ClassSpec describe_class(Type<PyIfElsePass>) {
    return {
        .name = "IfElsePass",
        .module = "builtins",
        .members = {constructor<create, "IfElsePass(requires, condition, then, otherwise, name=None)">()}};
}

}  // namespace velmora::py

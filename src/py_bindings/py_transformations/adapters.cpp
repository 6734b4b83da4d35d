#include "py_bindings/py_transformations/adapters.hpp"

#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_transformations/any_pass.hpp"
#include "py_bindings/py_transformations/pass_errors.hpp"
#include "py_bindings/py_transformations/py_analysis.hpp"
#include "py_bindings/py_transformations/py_outcome.hpp"
#include "py_bindings/py_transformations/py_pass_bases.hpp"
#include "py_bindings/py_transformations/py_pipeline.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

/// A member that a subclass leaves alone is the base's own descriptor.
void require_overrides(const Object& pass, const Object& base, std::string_view kind,
                       std::initializer_list<const char*> members) {
    const Object type = pass.attr("__class__");
    const auto type_name = extract<std::string>(type.attr("__name__"));
    for (const char* member : members) {
        if (!type.attr(member).is(base.attr(member))) continue;
        throw PyError(PyExc_RuntimeError,
                      concat(type_name, " is not a valid ", kind, ": must override '", member, '\''));
    }
}

template <class T>
PassResult<T> read_attribute(const Object& pass, const char* attribute) {
    auto value = call_into_pass([&] { return extract<T>(pass.attr(attribute)); });
    if (value) return value;
    return std::unexpected(PassErr{PassErr::Kind::Unreadable,
                                   concat("no '", attribute, "' method: ", value.error().text),
                                   value.error().cause});
}

/// What `read` makes of the result of a method. The arguments and the result are released on the way out.
template <class KindAdapter, class Subject, class Read>
auto call_method(const KindAdapter& pass, const char* method, Subject subject, const AnalysisCache& cache,
                 Read read) {
    auto result =
        call_into_pass([&] { return read(call(pass.object().attr(method), std::move(subject), cache)); });
    if (!result) result = pass.wrap_error(std::move(result).error());
    return result;
}

template <class Record>
PassResult<Record> take_back(const Shared<Record>& lent, const TransformationPass& pass, const char* leak) {
    if (lent.holders() != 1) return pass.wrap_error({PassErr::Kind::Failed, leak});
    return std::move(*lock_or_panic(lent));
}

}  // namespace

std::string Adapter::address_text() const {
    return Object::steal(PyUnicode_FromFormat("Py(%p)", object_.get())).str();
}

PassResult<std::string> Adapter::read_name() const { return read_attribute<std::string>(object_, "name"); }

PassResult<Names> Adapter::read_names(const char* attribute) const {
    return read_attribute<Names>(object_, attribute);
}

void PyAnalysisPassAdapter::check_overrides() const {
    require_overrides(object(), class_object<PyAnalysisPass>(), "AnalysisPass", {"name", "run"});
}

PassResult<AnalysisResult> PyAnalysisPassAdapter::run(const Model& model, const AnalysisCache& cache) const {
    return call_method(*this, "run", model, cache, analysis_from);
}

void PyMetaAnalysisAdapter::check_overrides() const {
    require_overrides(object(), class_object<PyMetaAnalysisPass>(), "AnalysisPass", {"name", "run"});
}

PassResult<AnalysisResult> PyMetaAnalysisAdapter::run(const Passes& passes,
                                                      const AnalysisCache& cache) const {
    return call_method(*this, "run", make_list(passes, any_pass_into_py), cache, analysis_from);
}

void PyTransformationPassAdapter::check_overrides() const {
    require_overrides(object(), class_object<PyTransformationPass>(), "TransformationPass",
                      {"name", "run", "backwards"});
}

PassResult<TransformationOutcome> PyTransformationPassAdapter::run(Model model,
                                                                   const AnalysisCache& cache) const {
    const auto outcome =
        TRY(call_method(*this, "run", std::move(model), cache, extract_transformation_outcome));
    model = TRY(take_back(outcome.model.model, *this, "Model reference leaked out of transformation scope."));
    return TransformationOutcome{std::move(model), outcome.action, analysis_from(outcome.analysis)};
}

PassResult<Solution> PyTransformationPassAdapter::backwards(Solution solution,
                                                            const AnalysisCache& cache) const {
    const auto returned =
        TRY(call_method(*this, "backwards", std::move(solution), cache, extract<SharedSolution>));
    return take_back(returned, *this, "Solution reference leaked out of backwards scope.");
}

PassResult<Pipeline> PyPipelineAdapter::read() const {
    // Pipelines that hold each other twice over can keep a walk busy for ever without running Python code.
    check_signals();
    try {
        return Ref<PyPipeline>(object())->pipeline;
    } catch (const PyError& error) {
        if (error.matches(PyExc_Exception)) throw;
        return std::unexpected(PassErr{PassErr::Kind::WrongThread, error.value().str()});
    }
}

PassResult<bool> PyCallback::holds(const AnalysisCache& cache) const {
    return call_into_pass([&] { return extract<bool>(call(object(), cache)); });
}

}  // namespace velmora::py

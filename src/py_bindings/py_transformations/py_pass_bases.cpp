#include "py_bindings/py_transformations/py_pass_bases.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_transformations/any_pass.hpp"
#include "py_bindings/py_transformations/py_analysis.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto analyse = R"(Examine a copy of the model.

Whatever is returned, unless it is None, is stored in the cache under the pass's name.)";

constexpr auto analyse_passes = R"(Examine the passes of the running pass manager.

Whatever is returned, unless it is None, is stored in the cache under the pass's name.)";

constexpr auto transform = R"(Change the model, or make a new one.

Returns
-------
TransformationOutcome or tuple
    The model to go on with, `ActionType.DidTransform` or `ActionType.DidNothing`, and
    optionally an analysis. The pass must keep no reference to that model.)";

constexpr auto backwards = R"(Map a solution of the transformed model back through this pass.

Under the pass's name, the cache holds the analysis of the very step that is being undone.
The pass must keep no reference to the solution that it returns.)";

}  // namespace doc

template <class Base>
Base create() {
    return {};
}

template <class Base>
Names no_names(const Base&) {
    return {};
}

/// The parameters are there to be checked.
template <Literal member, class... Parameters>
void not_implemented(const Parameters&...) {
    throw PyError(PyExc_NotImplementedError, concat(member.view(), " is not implemented."));
}

template <class Base, class Subject>
constexpr auto run = not_implemented<"'run' method", Base, Subject, AnalysisCache>;

template <class Base>
ClassSpec describe_base(std::string_view name, const Members& own) {
    const Members common{
        property<not_implemented<"'name' property", Base>>("name",
                                                           "The name under which results are stored."),
        property<no_names<Base>>("requires", "The names of the passes that must come before this one."),
    };
    return {.name = name, .module = "builtins", .subclassable = true, .members = common + own};
}

}  // namespace

ClassSpec describe_class(Type<PyAnalysisPass>) {
    const Members members{
        constructor<create<PyAnalysisPass>, "AnalysisPass(*args, **kwargs)">(),
        method<run<PyAnalysisPass, PyModel>, "run($self, model, cache)">(doc::analyse),
    };
    return describe_base<PyAnalysisPass>("AnalysisPass", members);
}

ClassSpec describe_class(Type<PyTransformationPass>) {
    using Base = PyTransformationPass;
    const Members members{
        constructor<create<Base>, "TransformationPass(*args, **kwargs)">(),
        property<no_names<Base>>("invalidates", "The names that later passes can no longer require."),
        method<run<Base, PyModel>, "run($self, model, cache)">(doc::transform),
        method<not_implemented<"'backwards' method", Base, SharedSolution, AnalysisCache>,
               "backwards($self, solution, cache)">(doc::backwards),
    };
    return describe_base<Base>("TransformationPass", members);
}

ClassSpec describe_class(Type<PyMetaAnalysisPass>) {
    const Members members{
        constructor<create<PyMetaAnalysisPass>, "MetaAnalysisPass(*args, **kwargs)">(),
        method<run<PyMetaAnalysisPass, std::vector<AnyPass>>, "run($self, pipeline, cache)">(
            doc::analyse_passes),
    };
    return describe_base<PyMetaAnalysisPass>("MetaAnalysisPass", members);
}

ClassSpec describe_class(Type<PyBasePass>) {
    return {.name = "BasePass", .module = "builtins", .subclassable = true};
}

}  // namespace velmora::py

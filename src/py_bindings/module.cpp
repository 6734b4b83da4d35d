// The entry of `velmora._core`, and what the module and its submodules hold.
#include "py_bindings/binding/module.hpp"

#include "py_bindings/binding/guard.hpp"
#include "py_bindings/py_bounds.hpp"
#include "py_bindings/py_components.hpp"
#include "py_bindings/py_constr.hpp"
#include "py_bindings/py_constr_collection.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_res.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_sol_statistics.hpp"
#include "py_bindings/py_specs.hpp"
#include "py_bindings/py_timing.hpp"
#include "py_bindings/py_transformations/module.hpp"
#include "py_bindings/py_translator/module.hpp"
#include "py_bindings/py_utils.hpp"
#include "py_bindings/py_var.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

void init_core_module(const Module& core) {
    core.add("__version__", make_str("1.1.3"));
    core.add("__zu_model_version__", make_str("0.3.2"));
    core.add("__velmora_version__", make_str("1.1.3"));
    core.add_classes<Vtype, Comparator, Sense, ValueSource>();
    core.add_classes<ConstraintType, Environment>();
    core.add_classes<ExpressionHandle, ExpressionIterator, Constant, Linear, Quadratic, HigherOrder>();
    core.add_classes<PyModel, ModelSpecs, ModelMetadata>();
    core.add_classes<VarRef, LazyBounds, SharedConstraint, ConstraintCollectionSource>();
    core.add_classes<ResultView, OwnedResult, ResultIterator, SamplesIterator, SampleIterator>();
    core.add_classes<Samples, Sample, SharedSolution, Timing, Timer>();
    core.add_classes<UnboundedMarker>();
    core.add_submodule("translator", "velmora._core.translator", register_translator_module);
    core.add_submodule("transformations", "velmora.transformations", register_transformations_module);
    core.add_submodule("errors", "velmora._core.errors", register_errors_module);
    core.add_submodule("utils", "velmora._core.utils", register_utils_module);
}

/// Class objects and reference counts are shared by the whole process.
void refuse_second_interpreter() {
    const std::int64_t id = check_status(PyInterpreterState_GetID(PyInterpreterState_Get()));
    static const std::int64_t first_id = id;
    if (id != first_id) throw PyError(PyExc_ImportError, "velmora._core does not support sub-interpreters");
}

Object core_module() {
    // With a state size of -1 the interpreter would copy the module into sub-interpreters without asking.
    static PyModuleDef definition{
        .m_base = PyModuleDef_HEAD_INIT, .m_name = "_core", .m_doc = "", .m_size = 0};
    static PyObject* created = nullptr;

    refuse_second_interpreter();
    if (!created) {
        Object module = Object::steal(PyModule_Create(&definition));
        init_core_module(Module(module, "velmora._core"));
        raise_faults_as_internal_panics();
        created = module.release();
    }
    return Object::borrow(created);
}

}  // namespace
}  // namespace velmora::py

PyMODINIT_FUNC PyInit__core() {
    return velmora::py::guarded_call([] { return velmora::py::core_module().release(); });
}

#include "py_bindings/py_transformations/module.hpp"

#include "py_bindings/py_transformations/py_analysis.hpp"
#include "py_bindings/py_transformations/py_if_else.hpp"
#include "py_bindings/py_transformations/py_ir.hpp"
#include "py_bindings/py_transformations/py_native_passes.hpp"
#include "py_bindings/py_transformations/py_outcome.hpp"
#include "py_bindings/py_transformations/py_pass_bases.hpp"
#include "py_bindings/py_transformations/py_pass_manager.hpp"
#include "py_bindings/py_transformations/py_pipeline.hpp"

namespace velmora::py {

void register_transformations_module(const Module& transformations) {
    transformations.add_classes<PyAnalysisPass, PyTransformationPass, PyPipeline, PyMetaAnalysisPass>();
    transformations.add_classes<AnalysisCache, PassManager, ActionType, MaxBias, IR, PyLogElement>();
    transformations.add_classes<BinarySpinInfo, PyTransformationOutcome, PyBasePass>();
    transformations.add_classes<ChangeSensePass, MaxBiasAnalysis, BinarySpinPass, PyIfElsePass>();
}

}  // namespace velmora::py

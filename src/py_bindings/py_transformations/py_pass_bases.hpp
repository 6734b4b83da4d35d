// The classes from which passes written in Python derive. They hold nothing.
#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

struct PyAnalysisPass {};
struct PyTransformationPass {};
struct PyMetaAnalysisPass {};
/// No base of the other three, and no pass.
struct PyBasePass {};

ClassSpec describe_class(Type<PyAnalysisPass>);
ClassSpec describe_class(Type<PyTransformationPass>);
ClassSpec describe_class(Type<PyMetaAnalysisPass>);
ClassSpec describe_class(Type<PyBasePass>);

}  // namespace velmora::py

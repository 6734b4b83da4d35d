// The class `AnalysisCache`, and the results that it hands out.
#pragma once

#include "py_bindings/binding/instance.hpp"
#include "transformations/passes/analysis/max_bias.hpp"
#include "transformations/passes/special/if_else.hpp"
#include "transformations/passes/transformation/binary_spin.hpp"

namespace velmora::py {

/// What a pass written in Python has returned as its analysis. None stands for no result.
AnalysisResult analysis_from(Object object);

ClassSpec describe_class(Type<AnalysisCache>);
ClassSpec describe_class(Type<MaxBias>);
ClassSpec describe_class(Type<BinarySpinInfo>);
ClassSpec describe_class(Type<IfElseInfo>);

}  // namespace velmora::py

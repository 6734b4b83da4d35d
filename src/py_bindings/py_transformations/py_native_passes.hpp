// The classes of the built-in passes.
#pragma once

#include "py_bindings/binding/instance.hpp"
#include "transformations/passes/analysis/max_bias.hpp"
#include "transformations/passes/transformation/binary_spin.hpp"
#include "transformations/passes/transformation/change_sense.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<ChangeSensePass>);
ClassSpec describe_class(Type<MaxBiasAnalysis>);
ClassSpec describe_class(Type<BinarySpinPass>);

}  // namespace velmora::py

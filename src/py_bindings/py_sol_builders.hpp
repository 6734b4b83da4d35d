#pragma once

#include "core/solution/builders.hpp"
#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

/// Appends a dict from names or variables to numbers.
void append_sample_map(SampleMaps& maps, const Object& dict);

/// The static methods of `Solution` that build one.
Members solution_builders();

}  // namespace velmora::py

// `SerSolution` as it was before version 1, sample after sample. It is only ever read.
#pragma once

#include "core/solution/solution.hpp"
#include "serialization/wire/fields.hpp"

namespace velmora {

Decoded<Solution> decode_ser_solution_v0(wire::Reader& reader);

}  // namespace velmora

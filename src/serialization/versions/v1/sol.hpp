// `SerSolution`, version 1: column after column, with one bit for a Binary value, a Spin value or a flag.
#pragma once

#include "core/solution/solution.hpp"
#include "serialization/wire/fields.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora {

void encode_ser_solution_v1(wire::Writer& out, const Solution& solution);

/// The columns are numbered by position, and the feasibility follows from the flags.
Decoded<Solution> decode_ser_solution_v1(wire::Reader& reader);

}  // namespace velmora

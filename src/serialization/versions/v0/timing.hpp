// `SerTiming`, which both versions of a solution embed: instants as seconds since the Unix epoch.
#pragma once

#include "core/solution/timing.hpp"
#include "serialization/wire/fields.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora {

void encode_ser_timing(wire::Writer& out, const Timing& timing);

/// The instants must lie in the years 1970 to 9999.
Decoded<Timing> decode_ser_timing(wire::Reader& reader);

}  // namespace velmora

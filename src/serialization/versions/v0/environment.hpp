// `SerEnvironment`: the slots of an environment, listed type by type.
#pragma once

#include <array>

#include "core/environment/environment.hpp"
#include "serialization/wire/fields.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora {

void encode_ser_environment(wire::Writer& out, const Environment& environment);

/// The same without the fields that tell of ghost slots.
void encode_environment_for_hash(wire::Writer& out, const Environment& environment);

struct SerEnvironment {
    /// One side of the bounds: a flag for each variable, and a value for each flag that is true.
    struct Side {
        std::vector<bool> is_bounded;
        std::vector<double> values;
    };

    struct Group {
        std::vector<VarId> positions;
        std::vector<std::string> names;
        Side lower;
        Side upper;
    };

    std::uint32_t varcount = 0;
    std::uint64_t variables_len = 0;
    std::array<Group, vtype_names.size()> groups;  ///< In the order of `Vtype`.
};

Decoded<SerEnvironment> read_ser_environment(wire::Reader& reader);

/// A new environment. Every slot and every name must be listed exactly once.
Decoded<Environment> from_ser_environment(SerEnvironment message);

}  // namespace velmora

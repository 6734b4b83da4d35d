#pragma once

#include <cstdint>
#include <limits>

#include "utils/fault.hpp"

namespace velmora {

/// The position of a variable in its environment.
using VarId = std::uint32_t;

inline VarId varid_from_index(std::uint64_t index) {
    if (index > std::numeric_limits<VarId>::max()) fault("value out of range for Index");
    return static_cast<VarId>(index);
}

}  // namespace velmora

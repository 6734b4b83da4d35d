#pragma once

#include <string>

#include "core/environment/environment.hpp"

namespace velmora {

/// "Environment 4" and, below it, the live names in 80 columns.
std::string format_environment(const Environment& environment);

/// Every field of the record, one item a line.
std::string format_environment_debug(const Environment& environment);

}  // namespace velmora

#pragma once

#include <cstdint>
#include <string>

namespace velmora {

/// The Sqids short id of one number: default alphabet, no minimum length, default blocklist.
std::string sqids_encode(std::uint64_t number);

}  // namespace velmora

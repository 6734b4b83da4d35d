// The debug texts of results: every field, one item a line.
#pragma once

#include <cstdint>
#include <string>

#include "core/solution/sample.hpp"

namespace velmora {

/// "ResultView { sol: Solution { ... }, idx: 0 }", with the whole solution written out.
std::string format_result_view_debug(const Solution& solution, std::uint64_t index);

/// "OwnedResult { sample: SampleOwned { ... }, obj_value: ... }"
std::string format_owned_result_debug(const OwnedResult& result);

}  // namespace velmora

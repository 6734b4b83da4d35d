#pragma once

#include "core/term/terms.hpp"

namespace velmora {

/// Adds `additions` into `terms` and marks their variables. The arrays of `additions` are in the order of
/// arrival, in which keys may repeat; each coefficient receives its additions in that order, a new one
/// starting from 0.0. Every variable is below `variable_limit`.
///
/// `additions` is used up. If memory runs out, both still stand for what they stood for.
void merge_additions(Terms& terms, Terms& additions, std::uint64_t variable_limit);

}  // namespace velmora

// The way through nested lists of passes, and the way back. Neither uses the stack for the nesting.
#pragma once

#include "transformations/ir.hpp"
#include "transformations/pass.hpp"

namespace velmora {

/// Runs the passes on `ir.model`, filling the cache and the log. After an error `ir` must be abandoned.
PassResult<void> execute_passes(const Passes& passes, IR& ir);

/// Undoes the logged steps, the last one first. Passes and steps are paired by position, and a pair whose
/// kinds do not agree is skipped.
PassResult<Solution> backwards_through_passes(const Passes& passes, Solution solution, const IR& ir);

}  // namespace velmora

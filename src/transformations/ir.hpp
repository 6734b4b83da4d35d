// What a run of passes leaves behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/model.hpp"
#include "core/solution/timing.hpp"
#include "transformations/action_type.hpp"
#include "transformations/analysis_cache.hpp"

namespace velmora {

/// One step of a run.
struct LogElement {
    Timing timing;
    std::string pass_name;
    ActionType kind = ActionType::DidNothing;
    /// For a pipeline or an if-else, the position of its steps in the `ExecutionLog`.
    std::optional<std::size_t> components;
    /// What a transformation or an if-else produced, for the way back. The cache may hold another step's.
    AnalysisResult product;
};

/// The steps of every list of passes that ran, the outermost list last. They lie side by side, so releasing
/// a log takes no stack however deep the run went.
using ExecutionLog = SharedList<std::vector<LogElement>>;

struct IR {
    Model model;
    Model untransformed_model;
    AnalysisCache cache;
    ExecutionLog execution_log;

    std::size_t outermost_steps() const { return execution_log.size() - 1; }
};

}  // namespace velmora

// The texts of lists of passes and of log entries.
#pragma once

#include "transformations/ir.hpp"
#include "transformations/passes/special/pipeline.hpp"

namespace velmora {

/// A line for each pass, with pipelines indented and the branches of an if-else side by side.
PassResult<std::string> format_pass_manager(const Passes& passes);
PassResult<std::string> format_pipeline(const Pipeline& pipeline);

/// "PassManager { passes: [Analysis(MaxBiasAnalysis)] }"
std::string pass_manager_debug_text(const Passes& passes);

/// `Log("name", action=DidPipeline, components=Some(3))`; `step` belongs to `log`.
std::string format_log_element(const LogElement& step, const ExecutionLog& log);

}  // namespace velmora

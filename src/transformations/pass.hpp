// The kinds of passes, and where the rest of the framework is.
//
//   pass.hpp            what each kind of pass offers; `Pass`, an entry of a list of passes
//   passes/             pipelines, if-else passes and the built-in passes
//   analysis_cache.hpp  the results that passes hand to later ones
//   ir.hpp              what a run leaves: the model, the cache and the log
//   execution.hpp       the way through nested lists of passes, and the way back
//   pass_manager.hpp    a whole run, with its dependency check
//   pass_text.hpp       lists of passes as trees
//
// A pass may be written in another language, so even reading its name can fail, and none of its operations
// may be called under a lock.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/model/model.hpp"
#include "core/solution/solution.hpp"
#include "transformations/action_type.hpp"
#include "transformations/analysis_cache.hpp"
#include "transformations/errors.hpp"

namespace velmora {

using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

class TransformationPass;
class AnalysisPass;
class IfElsePass;
class PipelinePass;
class MetaAnalysisPass;

/// Passes never change, so lists share them.
template <class Kind>
using PassOf = std::shared_ptr<const Kind>;

using Pass = std::variant<PassOf<TransformationPass>, PassOf<AnalysisPass>, PassOf<IfElsePass>,
                          PassOf<PipelinePass>, PassOf<MetaAnalysisPass>>;
using Passes = SharedList<Pass>;

class BasePass {
  public:
    virtual ~BasePass() = default;

    virtual std::string debug_text() const = 0;
    virtual PassResult<std::string> name() const = 0;
    /// The names of the passes that must come before this one.
    virtual PassResult<Names> requirements() const { return {}; }
    /// The names that later passes can no longer require. The cache keeps their entries.
    virtual PassResult<Names> invalidates() const { return {}; }
    /// The names that later passes may require, besides this pass's own.
    virtual PassResult<Names> satisfies() const { return {}; }

  protected:
    /// "Error in <kind> pass '<name>': <message>"
    std::unexpected<PassErr> error_in(std::string_view kind, PassErr error) const;
};

const BasePass& base_of(const Pass& pass);

struct TransformationOutcome {
    Model model;
    ActionType action;  ///< A run accepts `DidTransform` and `DidNothing`.
    AnalysisResult analysis;
};

class TransformationPass : public BasePass {
  public:
    virtual PassResult<TransformationOutcome> run(Model model, const AnalysisCache& cache) const = 0;
    /// Under this pass's name, `cache` holds what the step that is being undone has produced.
    virtual PassResult<Solution> backwards(Solution solution, const AnalysisCache& cache) const = 0;

    auto wrap_error(PassErr error) const { return error_in("transformation", std::move(error)); }
};

class AnalysisPass : public BasePass {
  public:
    virtual PassResult<AnalysisResult> run(const Model& model, const AnalysisCache& cache) const = 0;

    auto wrap_error(PassErr error) const { return error_in("analysis", std::move(error)); }
};

class MetaAnalysisPass : public BasePass {
  public:
    /// `passes` are the running manager's own, however deep this pass is nested.
    virtual PassResult<AnalysisResult> run(const Passes& passes, const AnalysisCache& cache) const = 0;

    auto wrap_error(PassErr error) const { return error_in("meta-analysis", std::move(error)); }
};

}  // namespace velmora

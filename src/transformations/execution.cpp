#include "transformations/execution.hpp"

#include <algorithm>

#include "transformations/passes/special/if_else.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

using enum ActionType;
using Source = AnalysisCache::Source;

/// All levels work on one cache, which comes to the same as giving each a copy and merging it back.
class Execution {
  public:
    Execution(const Passes& passes, IR& ir) : ir_(ir), levels_{{passes}} {}

    PassResult<void> run() {
        while (!levels_.empty()) {
            const Level& level = levels_.back();
            if (level.log.size() == level.passes.size()) {
                leave_level();
            } else if (auto done = take_step(level.passes[level.log.size()]); !done) {
                return std::unexpected(within_if_elses(std::move(done).error()));
            }
        }
        return {};
    }

  private:
    /// A list of passes that is being run. The last step in the log of each outer level is still open.
    struct Level {
        Passes passes;
        std::vector<LogElement> log;
        AnalysisCache::Place info_place = 0;  ///< Where the info of an open if-else will stand.
    };

    PassResult<void> take_step(const Pass& pass) {
        LogElement& step = levels_.back().log.emplace_back(Timing{.start = system_clock_now()});
        return std::visit([&](const auto& each) { return perform(*each, step); }, pass);
    }

    PassResult<void> perform(const TransformationPass& pass, LogElement& step) {
        auto [model, action, analysis] = TRY(pass.run(std::move(ir_.model), ir_.cache));
        if (action != DidTransform && action != DidNothing) {
            return pass.wrap_error(
                {PassErr::Kind::Refused, "unexpected action type from TransformationPass!"});
        }
        ir_.model = std::move(model);
        if (action == DidTransform) step.product = std::move(analysis);
        step.kind = step.product ? DidAnalysisTransform : action;
        return close(step, pass, step.product, Source::Transformation);
    }

    PassResult<void> perform(const AnalysisPass& pass, LogElement& step) {
        return close_analysis(step, pass, TRY(pass.run(ir_.model, ir_.cache)));
    }

    PassResult<void> perform(const MetaAnalysisPass& pass, LogElement& step) {
        return close_analysis(step, pass, TRY(pass.run(levels_.front().passes, ir_.cache)));
    }

    PassResult<void> perform(const PipelinePass& pass, LogElement& step) {
        step.kind = DidPipeline;
        step.pass_name = TRY(pass.name());
        return enter_level(pass);
    }

    PassResult<void> perform(const IfElsePass& pass, LogElement& step) {
        step.kind = DidIfElse;
        step.pass_name = TRY(pass.name());
        const bool fulfilled = TRY(pass.condition().holds(ir_.cache));
        step.product = std::make_shared<IfElseInfo>(fulfilled);
        levels_.back().info_place = ir_.cache.reserve_place();
        return enter_level(pass.branch(fulfilled));
    }

    PassResult<void> close_analysis(LogElement& step, const BasePass& pass, const AnalysisResult& result) {
        step.kind = result ? DidAnalysis : DidNothing;
        return close(step, pass, result, Source::Analysis);
    }

    PassResult<void> close(LogElement& step, const BasePass& pass, const AnalysisResult& result,
                           Source source) {
        // A name is read for each use, as a pass written elsewhere may give another one each time.
        if (result) ir_.cache.insert(TRY(pass.name()), result, source);
        step.timing.end = system_clock_now();
        step.pass_name = TRY(pass.name());
        return {};
    }

    PassResult<void> enter_level(const PipelinePass& pass) {
        const Pipeline pipeline = TRY(pass.enter(levels_.size() - 1));
        levels_.push_back({pipeline.passes()});
        return {};
    }

    void leave_level() {
        ir_.execution_log.edit().push_back(std::move(levels_.back().log));
        levels_.pop_back();
        if (levels_.empty()) return;
        LogElement& step = levels_.back().log.back();
        step.components = ir_.execution_log.size() - 1;
        if (step.kind == DidIfElse) {
            ir_.cache.insert_beneath(levels_.back().info_place, step.pass_name, step.product);
        }
        step.timing.end = system_clock_now();
    }

    PassErr within_if_elses(PassErr error) const {
        if (error.kind != PassErr::Kind::Failed) return error;
        std::string prefix;
        for (const Level& level : levels_) {
            if (level.log.back().kind == DidIfElse) prefix += "Error in if-else pass: Compilation Error: ";
        }
        error.text.insert(0, prefix);
        return error;
    }

    IR& ir_;
    std::vector<Level> levels_;
};

/// The pipeline whose passes made the components of `step`, if `pass` is of the step's kind.
const PipelinePass* pipeline_behind(const Pass& pass, const LogElement& step) {
    if (const auto* pipeline = std::get_if<PassOf<PipelinePass>>(&pass);
        pipeline && step.kind == DidPipeline) {
        return pipeline->get();
    }
    if (const auto* if_else = std::get_if<PassOf<IfElsePass>>(&pass); if_else && step.kind == DidIfElse) {
        return &(*if_else)->branch(static_cast<const IfElseInfo&>(*step.product).fulfilled_condition);
    }
    return nullptr;
}

}  // namespace

PassResult<void> execute_passes(const Passes& passes, IR& ir) { return Execution(passes, ir).run(); }

PassResult<Solution> backwards_through_passes(const Passes& passes, Solution solution, const IR& ir) {
    std::vector<std::pair<Pass, const LogElement*>> pending;
    const auto schedule = [&](const Passes& list, const std::vector<LogElement>& steps) {
        for (std::size_t i = 0; i < std::min(list.size(), steps.size()); ++i) {
            pending.emplace_back(list[i], &steps[i]);
        }
    };
    schedule(passes, ir.execution_log[ir.outermost_steps()]);
    while (!pending.empty()) {
        const auto [pass, step] = std::move(pending.back());
        pending.pop_back();
        const auto* transformation = std::get_if<PassOf<TransformationPass>>(&pass);
        if (transformation && (step->kind == DidTransform || step->kind == DidAnalysisTransform)) {
            const AnalysisCache cache = ir.cache.for_undoing(step->pass_name, step->product);
            solution = TRY((*transformation)->backwards(std::move(solution), cache));
        } else if (const PipelinePass* pipeline = pipeline_behind(pass, *step)) {
            schedule(TRY(pipeline->read()).passes(), ir.execution_log[*step->components]);
        }
    }
    return solution;
}

}  // namespace velmora

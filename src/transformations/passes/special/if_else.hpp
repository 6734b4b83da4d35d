// A choice between two pipelines, made during the run.
#pragma once

#include "transformations/passes/special/pipeline.hpp"

namespace velmora {

struct IfElseInfo : Analysis {
    bool fulfilled_condition;

    explicit IfElseInfo(bool fulfilled) : fulfilled_condition(fulfilled) {}
    std::string text() const override;
};

class Condition {
  public:
    virtual ~Condition() = default;

    virtual std::string debug_text() const = 0;
    virtual PassResult<bool> holds(const AnalysisCache& cache) const = 0;
};

class IfElsePass : public BasePass {
  public:
    /// What the branches require now is added to `requirements`. Without a name it is "if-else-" and the
    /// number of those made without one before it.
    static PassResult<IfElsePass> create(Names requirements, std::shared_ptr<const Condition> condition,
                                         PassOf<PipelinePass> then, PassOf<PipelinePass> otherwise,
                                         std::optional<std::string> name);

    std::string debug_text() const override;
    PassResult<std::string> name() const override { return name_; }
    PassResult<Names> requirements() const override { return requirements_; }

    const Condition& condition() const { return *condition_; }
    const PipelinePass& branch(bool fulfilled) const { return fulfilled ? *then_ : *otherwise_; }

  private:
    IfElsePass() = default;

    Names requirements_;
    std::shared_ptr<const Condition> condition_;
    PassOf<PipelinePass> then_;
    PassOf<PipelinePass> otherwise_;
    std::string name_;
};

}  // namespace velmora

// A named list of passes that counts as one pass.
#pragma once

#include <optional>

#include "transformations/pass.hpp"

namespace velmora {

/// Copies share their contents until one is written.
class Pipeline {
  public:
    /// Without a name it is "pipeline-" and the number of pipelines made before it.
    static PassResult<Pipeline> create(std::vector<Pass> passes, std::optional<std::string> name);

    const std::string& name() const { return name_; }
    const Passes& passes() const { return passes_; }
    /// What its passes require and no earlier one of them provides.
    Names required() const { return {required_->begin(), required_->end()}; }
    /// What is available after its last pass.
    Names satisfied() const { return {satisfied_->begin(), satisfied_->end()}; }

    /// A pass that cannot be read changes nothing.
    PassResult<void> add(Pass pass);
    /// Hands out the passes that it removes. What is required and satisfied stays as it is.
    Passes clear() { return std::exchange(passes_, {}); }

  private:
    Passes passes_;
    CopyOnWrite<NameSet> required_;
    CopyOnWrite<NameSet> satisfied_;
    std::string name_;
};

/// A pipeline within a list of passes. Its owner can go on changing it, even into a cycle.
class PipelinePass : public BasePass {
  public:
    /// The pipeline as it is now.
    virtual PassResult<Pipeline> read() const = 0;

    PassResult<std::string> name() const final;
    PassResult<Names> requirements() const final;
    PassResult<Names> satisfies() const final;

    /// `read` for a walk that is inside `depth` pipelines already; every walk along a cycle ends here.
    PassResult<Pipeline> enter(std::size_t depth) const;
};

/// An if-else that leads back to its own pipeline is a loop, which goes one level deeper in each round.
inline constexpr std::size_t max_nesting = 10'000;

}  // namespace velmora

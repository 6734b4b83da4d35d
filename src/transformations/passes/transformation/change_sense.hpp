#pragma once

#include "transformations/pass.hpp"

namespace velmora {

/// Negates the objective of a model whose sense is not `sense`.
struct ChangeSensePass : TransformationPass {
    static constexpr std::string_view key = "change-sense";

    Sense sense;

    explicit ChangeSensePass(Sense target) : sense(target) {}

    std::string text() const;
    std::string debug_text() const override;
    PassResult<std::string> name() const override { return std::string(key); }
    PassResult<TransformationOutcome> run(Model model, const AnalysisCache&) const override;
    PassResult<Solution> backwards(Solution solution, const AnalysisCache&) const override;
};

}  // namespace velmora

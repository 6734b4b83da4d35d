#pragma once

#include "transformations/pass.hpp"

namespace velmora {

struct MaxBias : Analysis {
    double val;

    explicit MaxBias(double value) : val(value) {}
    std::string text() const override;
};

/// Finds the largest absolute coefficient of the objective. The offset and NaNs do not count.
struct MaxBiasAnalysis : AnalysisPass {
    static constexpr std::string_view key = "max-bias";

    std::string text() const;
    std::string debug_text() const override { return "MaxBiasAnalysis"; }
    PassResult<std::string> name() const override { return std::string(key); }
    PassResult<AnalysisResult> run(const Model& model, const AnalysisCache&) const override;
};

}  // namespace velmora

// Binary variables to spins and spins to binaries: 0 is +1, and 1 is -1.
#pragma once

#include <optional>

#include "transformations/pass.hpp"

namespace velmora {

struct BinarySpinInfo : Analysis {
    struct Renaming {
        std::string old_name;
        std::string new_name;
    };

    SharedList<Renaming> map;  ///< In the order of the variables.
    Vtype old_vtype;
    Vtype new_vtype;

    std::string text() const override;
};

/// Replaces every variable of the other type by one of `vtype`, in the same slot.
struct BinarySpinPass : TransformationPass {
    static constexpr std::string_view key = "binary-spin";

    Vtype vtype;                        ///< Only Binary and Spin can run.
    std::optional<std::string> prefix;  ///< Of the new names; by default "x" for Binary and "s" for Spin.

    BinarySpinPass(Vtype target, std::optional<std::string> name_prefix)
        : vtype(target), prefix(std::move(name_prefix)) {}

    std::string text() const;
    std::string debug_text() const override;
    PassResult<std::string> name() const override { return std::string(key); }
    PassResult<TransformationOutcome> run(Model model, const AnalysisCache&) const override;
    PassResult<Solution> backwards(Solution solution, const AnalysisCache& cache) const override;
};

}  // namespace velmora

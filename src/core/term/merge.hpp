#pragma once

#include <array>
#include <span>

#include "core/term/terms.hpp"

namespace velmora {

/// A term of three factors as it arrives, ascending: flat, so that it is cheap to append and to sort.
struct CubicTerm {
    std::array<VarId, 3> factors;
    double coefficient;

    const std::array<VarId, 3>& key() const { return factors; }
};

/// Terms in the order of arrival, in which keys may repeat, and further marks.
struct Additions {
    std::vector<LinearTerm> linear;
    std::vector<QuadraticTerm> quadratic;
    std::vector<CubicTerm> cubic;
    /// Four factors or more.
    std::vector<HigherOrderTerm> higher_order;
    std::vector<VarId> active;
};

/// Adds `additions` into `terms` and marks their variables. Each coefficient receives its additions in the
/// order of arrival, a new one starting from 0.0. Every variable is below `variable_limit`.
///
/// `additions` is used up. If memory runs out, both still stand for what they stood for.
void merge_additions(Terms& terms, Additions& additions, std::uint64_t variable_limit);

/// What `merge_additions` makes of linear `additions` alone into nothing. The variables need not be below
/// `variable_limit`. `additions` is used up.
Terms sorted_linear_terms(std::span<LinearTerm> additions, std::uint64_t variable_limit);

}  // namespace velmora

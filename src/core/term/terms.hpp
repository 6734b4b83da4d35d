// The terms of a polynomial as flat, sorted arrays: the form in which all code reads them.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <span>
#include <vector>

#include "core/variable/varid.hpp"

namespace velmora {

struct LinearTerm {
    VarId variable;
    double coefficient;

    VarId key() const { return variable; }
    bool operator==(const LinearTerm&) const = default;
};

/// `u` is at most `v`. The terms with the same `u` are that variable's row.
struct QuadraticTerm {
    VarId u;
    VarId v;
    double coefficient;

    std::uint64_t key() const { return std::uint64_t{u} << 32 | v; }
};

/// Ascending; a variable stands as often as it is a factor.
using Factors = boost::container::small_vector<VarId, 4>;

/// Three factors or more.
struct HigherOrderTerm {
    Factors factors;
    double coefficient;

    const Factors& key() const { return factors; }
};

/// Every array ascends by key and holds a key once. Coefficients may be zero.
struct Terms {
    std::vector<LinearTerm> linear;
    std::vector<QuadraticTerm> quadratic;
    std::vector<HigherOrderTerm> higher_order;
    /// The variables marked as occurring: those of every term, and others whose terms came to nothing.
    std::vector<VarId> active;
    /// Rows that belong to the quadratic store whether or not they hold a term: pruning removes no row.
    std::vector<VarId> kept_rows;

    double linear_get_or_default(VarId variable) const;
    /// The variables may come in any order, here and below.
    double quadratic_get_or_default(VarId a, VarId b) const;
    double higher_order_get_or_default(Factors factors) const;

    bool is_active(VarId variable) const;
    /// The variables that have a quadratic row, empty or not, ascending.
    std::vector<VarId> row_variables() const;

    /// Calls `visit(factors, coefficient)` for the linear, the quadratic and the higher-order terms in turn.
    template <class Visit>
    void for_each(Visit visit) const {
        using View = std::span<const VarId>;
        for (const auto& [variable, coefficient] : linear) visit(View(&variable, 1), coefficient);
        for (const auto& [u, v, coefficient] : quadratic) visit(View(std::array{u, v}), coefficient);
        for (const auto& [factors, coefficient] : higher_order) visit(as_span(factors), coefficient);
    }

    static std::span<const VarId> as_span(const Factors& factors) { return {factors.data(), factors.size()}; }
};

/// Linear terms must agree entry by entry. Among the others a missing term equals a zero one, but the numbers
/// of quadratic rows must agree. Marks are not compared.
bool terms_equal(const Terms& a, const Terms& b);

}  // namespace velmora

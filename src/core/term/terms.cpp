#include "core/term/terms.hpp"

#include <algorithm>
#include <iterator>

namespace velmora {
namespace {

template <class Term, class Key>
double coefficient_of(const std::vector<Term>& terms, const Key& key) {
    const auto found = std::ranges::lower_bound(terms, key, std::less<>(), &Term::key);
    return found != terms.end() && found->key() == key ? found->coefficient : 0.0;
}

template <class Term>
bool equal_but_for_zeros(const std::vector<Term>& a, const std::vector<Term>& b) {
    const auto is_nonzero = [](const Term& term) { return term.coefficient != 0.0; };
    for (auto i = a.begin(), j = b.begin();; ++i, ++j) {
        i = std::find_if(i, a.end(), is_nonzero);
        j = std::find_if(j, b.end(), is_nonzero);
        if (i == a.end() || j == b.end()) return i == a.end() && j == b.end();
        if (i->key() != j->key() || i->coefficient != j->coefficient) return false;
    }
}

}  // namespace

double Terms::linear_get_or_default(VarId variable) const { return coefficient_of(linear, variable); }

double Terms::quadratic_get_or_default(VarId a, VarId b) const {
    return coefficient_of(quadratic, QuadraticTerm{std::min(a, b), std::max(a, b)}.key());
}

double Terms::higher_order_get_or_default(Factors factors) const {
    std::ranges::sort(factors);
    return coefficient_of(higher_order, factors);
}

bool Terms::is_active(VarId variable) const { return std::ranges::binary_search(active, variable); }

std::vector<VarId> Terms::row_variables() const {
    std::vector<VarId> filled;
    for (const QuadraticTerm& term : quadratic) {
        if (filled.empty() || filled.back() != term.u) filled.push_back(term.u);
    }
    std::vector<VarId> rows;
    std::ranges::set_union(filled, kept_rows, std::back_inserter(rows));
    return rows;
}

bool terms_equal(const Terms& a, const Terms& b) {
    return a.linear == b.linear && equal_but_for_zeros(a.quadratic, b.quadratic) &&
           a.row_variables().size() == b.row_variables().size() &&
           a.higher_order.empty() == b.higher_order.empty() &&
           equal_but_for_zeros(a.higher_order, b.higher_order);
}

}  // namespace velmora

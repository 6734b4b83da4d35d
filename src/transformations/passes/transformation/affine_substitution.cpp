#include "transformations/passes/transformation/affine_substitution.hpp"

#include <algorithm>
#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

namespace velmora {
namespace {

/// Its tables have an entry for each variable and are blank between two expressions, so an expression costs
/// only what its own terms cost.
class AffineSubstitution {
  public:
    AffineSubstitution(const Environment& environment, std::span<const VarId> targets, AffineMap map)
        : map_(map), is_target_(lock_or_panic(environment)->variables.size()), linear_(is_target_.size()) {
        for (const VarId target : targets) is_target_[target] = true;
    }

    void apply(Expression& expression) {
        const auto is_target = [this](VarId variable) { return is_target_[variable] != 0; };
        if (std::ranges::none_of(expression.terms->active, is_target)) return;
        if (repeats_a_target(*expression.terms)) expression = reduced(expression);
        expression.offset += 0.0;
        expression.terms = expression.has_higher_order()
                               ? any_degree(expression.terms, expression.offset)
                               : up_to_quadratic(expression.terms, expression.offset);
    }

  private:
    /// Only possible when a target has taken the slot of a removed variable of another type.
    bool repeats_a_target(const Terms& terms) const {
        bool repeats = false;
        const auto is_repeat = [this](VarId a, VarId b) { return a == b && is_target_[a]; };
        terms.for_each([&](std::span<const VarId> factors, double) {
            repeats |= std::ranges::adjacent_find(factors, is_repeat) != factors.end();
        });
        return repeats;
    }

    static Expression reduced(const Expression& expression) {
        Expression result{expression.environment, expression.offset, {}, expression.era};
        expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
            add_product_term(result, Factors(factors.begin(), factors.end()), coefficient);
        });
        return result;
    }

    /// One sweep over the rows. When it reaches a variable, all earlier rows have given it their share.
    TermStore up_to_quadratic(const TermStore& store, double& offset) {
        const auto [scale, shift] = map_;
        Terms result{.active = store->active};
        result.linear.reserve(result.active.size());
        result.quadratic.reserve(store->quadratic.size());
        for (const auto& [variable, coefficient] : store->linear) linear_[variable] = coefficient;

        std::span<const QuadraticTerm> rest = store->quadratic;
        for (const VarId u : result.active) {
            double own = std::exchange(linear_[u], 0.0);
            const bool replaces_u = is_target_[u];
            if (replaces_u) {
                offset += shift * own;
                own *= scale;
            }
            for (; !rest.empty() && rest.front().u == u; rest = rest.subspan(1)) {
                auto [_, v, coefficient] = rest.front();
                if (replaces_u) {
                    linear_[v] += shift * coefficient;
                    coefficient *= scale;
                }
                if (is_target_[v]) {
                    own += shift * coefficient;
                    coefficient *= scale;
                }
                if (coefficient != 0.0) result.quadratic.push_back({u, v, coefficient});
            }
            if (own != 0.0) result.linear.push_back({u, own});
        }
        const bool has_quadratic = !result.quadratic.empty();
        return {std::move(result), has_quadratic, store.active_length()};
    }

    /// Target by target, each visiting only the terms that hold it. Equal terms merge as they arise, which
    /// takes a dense polynomial of n variables n * 2^n steps where expanding each term would take 3^n.
    TermStore any_degree(const TermStore& store, double& offset) {
        std::vector<HigherOrderTerm> terms;
        boost::unordered_flat_map<Factors, std::size_t> positions;
        holders_.resize(is_target_.size());
        // A term that is new waits for each of its targets from `first_open` on.
        const auto add = [&](Factors factors, double coefficient, VarId first_open) {
            const auto [found, is_new] = positions.try_emplace(factors, terms.size());
            if (is_new) {
                for (const VarId factor : factors) {
                    if (factor >= first_open && is_target_[factor]) holders_[factor].push_back(terms.size());
                }
                terms.push_back({std::move(factors), 0.0});
            }
            terms[found->second].coefficient += coefficient;
        };
        add({}, offset, 0);
        store->for_each([&](std::span<const VarId> factors, double coefficient) {
            add(Factors(factors.begin(), factors.end()), coefficient, 0);
        });

        TermStore result({.active = store->active}, false, store.active_length());
        for (const VarId variable : store->active) {
            for (const std::size_t position : std::exchange(holders_[variable], {})) {
                const double coefficient = terms[position].coefficient;
                if (coefficient == 0.0) continue;
                terms[position].coefficient *= map_.scale;
                Factors others = terms[position].factors;
                others.erase(std::ranges::find(others, variable));
                add(std::move(others), map_.shift * coefficient, variable);
            }
        }
        offset = terms.front().coefficient;
        for (const auto& [factors, coefficient] : std::span(terms).subspan(1)) {
            if (coefficient != 0.0) result.add(Terms::as_span(factors), coefficient);
        }
        result.put_in_order();
        return result;
    }

    AffineMap map_;
    std::vector<std::uint8_t> is_target_;
    std::vector<double> linear_;
    std::vector<std::vector<std::size_t>> holders_;  ///< The positions of the terms that hold a target.
};

}  // namespace

void substitute_affine(Model& model, std::span<const VarId> targets, AffineMap map) {
    AffineSubstitution substitution(model.environment, targets, map);
    const auto rewrite = [&](Expression& expression) {
        // A twin of the environment would not follow the change of variables.
        expression.environment = model.environment;
        substitution.apply(expression);
    };
    rewrite(model.objective);
    for (std::size_t i = 0; i < model.constraints.size(); ++i) rewrite(model.constraints.edit_lhs(i));
}

}  // namespace velmora

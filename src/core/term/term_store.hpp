// The terms of an expression, cheap to copy and to add to. Readers see sorted `Terms` through `*` and `->`;
// behind that a store is in one of two states:
//
//   a monomial  one non-zero term of up to three factors, held in place: `2 * x * y` allocates nothing
//   a sum       sorted terms, shared between copies until written, and a log of the additions since
//
// The log is merged into the sorted terms when they are next read. Copies share the log too, each knowing its
// own extent, and the one that reaches to the log's end may append to it. So `e = e + t` costs what `t`
// costs.
#pragma once

#include <algorithm>
#include <array>

#include "core/term/merge.hpp"
#include "core/term/terms.hpp"
#include "utils/rc.hpp"

namespace velmora {

struct Monomial {
    double coefficient = 0.0;
    std::array<VarId, 3> slots{};
    std::uint8_t degree = 0;

    std::span<const VarId> factors() const { return {slots.data(), degree}; }
};

class TermStore {
  public:
    TermStore() = default;
    /// `terms` must keep the invariants of `Terms`, with every mark below `active_length`.
    TermStore(Terms terms, bool has_quadratic, std::uint64_t active_length);

    /// What `add` makes of an empty store: one non-zero term of up to three factors, ascending.
    explicit TermStore(std::span<const VarId> factors, double coefficient) noexcept {
        monomial_.coefficient = coefficient;
        // Slot by slot: a copy of a length known only here would be a call to copy memory.
        monomial_.slots[0] = factors[0];
        if (factors.size() > 1) monomial_.slots[1] = factors[1];
        if (factors.size() > 2) monomial_.slots[2] = factors[2];
        monomial_.degree = static_cast<std::uint8_t>(factors.size());
        active_length_ = std::uint64_t{factors.back()} + 1;
        has_quadratic_ = factors.size() == 2;
    }

    /// The reference is valid until this store is changed.
    const Terms& operator*() const {
        if (log_ || monomial_.degree != 0) settle();
        return *sorted_;
    }
    const Terms* operator->() const { return &**this; }

    /// For changes that keep the invariants and mark no new variable.
    Terms& edit();

    /// Makes room for `count` more linear terms in a log that only this store holds, so that a long sum of
    /// known length does not copy its log each time it doubles. Nothing else changes.
    void reserve_linear(std::size_t count);

    /// The only term, when the store is a monomial. Its factors are then the only marks.
    const Monomial* monomial() const { return monomial_.degree != 0 ? &monomial_ : nullptr; }

    /// A quadratic store can be present without holding a term; a higher-order store cannot.
    bool has_quadratic() const { return has_quadratic_; }
    void set_has_quadratic() { has_quadratic_ = true; }

    /// The length of the marks seen as a bit set: past the largest variable that was ever marked.
    std::uint64_t active_length() const { return active_length_; }
    void grow_active(std::uint64_t length) { active_length_ = std::max(active_length_, length); }

    void mark_active(VarId variable);

    /// Each marks its variables and adds to the term's coefficient, which is stored even when it is zero.
    [[gnu::always_inline]] void add_linear(VarId variable, double coefficient) {
        // The step of nearly every addition to a sum, inline.
        if (appends_inline(1)) [[likely]] {
            grow_active(std::uint64_t{variable} + 1);
            log_->linear.push_back({variable, coefficient});
            ++log_->length;
            ++extent_.linear;
            return;
        }
        add({&variable, 1}, coefficient);
    }
    /// The same inline step for a term of three factors, ascending.
    void add_cubic(const std::array<VarId, 3>& factors, double coefficient) {
        if (appends_inline(3)) [[likely]] {
            grow_active(std::uint64_t{factors[2]} + 1);
            log_->cubic.push_back({factors, coefficient});
            ++log_->length;
            ++extent_.cubic;
            return;
        }
        add(factors, coefficient);
    }
    void add_quadratic(VarId a, VarId b, double coefficient);

    /// Whether a copy of this store takes `term` as the inline steps above do.
    bool appends_in_copy(const Monomial& term) const { return appends_inline(term.degree); }
    /// A copy of `base` to which `term`, of distinct factors and of a store marking below `active_length`, is
    /// added: what copying and then `add` make, in one step. Only for `base.appends_in_copy(term)`.
    [[gnu::always_inline]] TermStore(const TermStore& base, const Monomial& term,
                                     std::uint64_t active_length) noexcept
        : TermStore(base) {
        grow_active(active_length);
        grow_active(std::uint64_t{term.slots[term.degree - 1]} + 1);
        const auto& [u, v, w] = term.slots;
        if (term.degree == 1) {
            log_->linear.push_back({u, term.coefficient});
            ++extent_.linear;
        } else if (term.degree == 2) {
            log_->quadratic.push_back({u, v, term.coefficient});
            ++extent_.quadratic;
            has_quadratic_ = true;
        } else {
            log_->cubic.push_back({term.slots, term.coefficient});
            ++extent_.cubic;
        }
        ++log_->length;
    }
    /// One factor or more, ascending.
    void add(std::span<const VarId> factors, double coefficient);
    /// What `add_linear` of each term in turn makes. An empty store puts them in order at once, in an array
    /// of their own size: for the last addition to a short sum, which is read as soon as it is made. `terms`
    /// is used up.
    void add_linear_terms(std::span<LinearTerm> terms);

    void negate();
    /// Multiplies every coefficient, then prunes.
    void scale(double factor);
    /// Removes the quadratic and higher-order terms that are zero, and the quadratic store if that empties
    /// it.
    void prune_zero_terms();

    /// Does the sorting now that each of the copies made from here on would otherwise do for itself.
    void put_in_order() const {
        if (log_) settle();
    }
    /// Makes sure that a copy made now can be added to without sorting first.
    void prepare_to_fork() const {
        if (log_ && !reaches_log_end()) reclaim_log();
    }

  private:
    /// Additions to the same few terms must not pile up without end: every this many, the log may be settled.
    static constexpr std::size_t settling_stride = 1 << 16;

    /// How much of each array of the log belongs to this store.
    struct Extent {
        std::uint32_t linear = 0;
        std::uint32_t quadratic = 0;
        std::uint32_t cubic = 0;
        std::uint32_t higher_order = 0;
        std::uint32_t active = 0;

        static std::uint32_t size(const auto& items) { return static_cast<std::uint32_t>(items.size()); }
        static Extent of(const Additions& log) {
            return {size(log.linear), size(log.quadratic), size(log.cubic), size(log.higher_order),
                    size(log.active)};
        }
        static Extent of(const Terms& terms) {
            return {size(terms.linear), size(terms.quadratic), 0, size(terms.higher_order),
                    size(terms.active)};
        }
        std::size_t total() const { return std::size_t{linear} + quadratic + cubic + higher_order + active; }
        bool operator==(const Extent&) const = default;
    };

    /// The additions of the stores that share it. Its arrays only grow while it is shared, so a store whose
    /// extent counts all of its items reaches the end of every array.
    struct Log : Additions {
        std::size_t length = 0;  ///< The items of all the arrays.
        /// How many of the first linear items are known to ascend strictly by variable, and so to be
        /// distinct.
        std::size_t ascending = 0;
    };

    bool reaches_log_end() const { return extent_.total() == log_->length; }
    /// Whether an addition is an append at the log's end that needs no settling: what `append` then does.
    bool appends_at_log_end() const {
        return log_ && reaches_log_end() && extent_.total() % settling_stride != 0;
    }
    /// Whether a term of `degree` factors, up to three, goes in by an append at the log's end that needs
    /// neither settling nor a larger array. Tested with `!=`, the room for the term is what `push_back`
    /// tests, which then compiles without its way of growing the array.
    bool appends_inline(std::uint8_t degree) const {
        if (!appends_at_log_end()) return false;
        if (degree == 1) return log_->linear.size() != log_->linear.capacity();
        if (degree == 2) return log_->quadratic.size() != log_->quadratic.capacity();
        return log_->cubic.size() != log_->cubic.capacity();
    }
    bool become_monomial(std::span<const VarId> factors, double coefficient);
    template <class Append>
    void append(Append append_to);
    void start_log() const;
    void reclaim_log() const;
    void settle() const;

    // Reading rearranges these without changing what they stand for.
    mutable Monomial monomial_;
    mutable CopyOnWrite<Terms> sorted_;
    mutable Rc<Log> log_;
    mutable Extent extent_;

    std::uint64_t active_length_ = 0;
    bool has_quadratic_ = false;
};

}  // namespace velmora

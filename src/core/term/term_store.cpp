#include "core/term/term_store.hpp"

#include <bit>
#include <cmath>

#include "core/term/merge.hpp"
#include "utils/grow.hpp"

namespace velmora {
namespace {

/// Most sums are short; this spares them the first few reallocations. A long log grows as `push_back` would
/// grow it, into large pages.
template <class Item>
[[gnu::always_inline]] inline void push(std::vector<Item>& items, Item item) {
    if (items.capacity() == 0) items.reserve(4);
    if (items.size() == items.capacity()) [[unlikely]]
        grow_to(items, items.size() + 1);
    items.push_back(std::move(item));
}

void push_term(Additions& log, std::span<const VarId> factors, double coefficient) {
    if (factors.size() == 1) return push(log.linear, {factors[0], coefficient});
    if (factors.size() == 2) return push(log.quadratic, {factors[0], factors[1], coefficient});
    if (factors.size() == 3) return push(log.cubic, {{factors[0], factors[1], factors[2]}, coefficient});
    push(log.higher_order, {Factors(factors.begin(), factors.end()), coefficient});
}

template <class Item>
std::vector<Item> first(const std::vector<Item>& items, std::uint32_t count) {
    return {items.begin(), items.begin() + count};
}

template <class Change>
void change_coefficients(Terms& terms, Change change) {
    for (auto& term : terms.linear) change(term.coefficient);
    for (auto& term : terms.quadratic) change(term.coefficient);
    for (auto& term : terms.higher_order) change(term.coefficient);
}

constexpr auto is_zero = [](const auto& term) { return term.coefficient == 0.0; };

/// Counts the distinct keys among the items added to it, nearly: each key sets one bit of a set twice as
/// large as the items to come, picked by its hash, and the bits set tell how many keys it takes to set them.
class DistinctKeys {
  public:
    explicit DistinctKeys(std::size_t items)
        : slot_bits_(std::bit_width(std::max<std::size_t>(items, 1 << 12)) + 1),
          bits_((std::size_t{1} << slot_bits_) / 64) {}

    void add(std::span<const VarId> factors) {
        std::uint64_t hash = factors.size();
        for (const VarId factor : factors) hash = (hash ^ factor) * 0x9e37'79b9'7f4a'7c15;
        const std::uint64_t slot = hash >> (64 - slot_bits_);
        bits_[slot / 64] |= std::uint64_t{1} << (slot % 64);
    }
    double estimate() const {
        const auto slots = static_cast<double>(bits_.size() * 64);
        std::size_t set = 0;
        for (const std::uint64_t word : bits_) set += static_cast<std::size_t>(std::popcount(word));
        return -slots * std::log1p(-static_cast<double>(set) / slots);
    }

  private:
    int slot_bits_;
    std::vector<std::uint64_t> bits_;
};

/// The last `count` items of `items`, or all of them.
template <class Item>
std::span<const Item> last(const std::vector<Item>& items, std::size_t count) {
    return std::span(items).last(std::min(count, items.size()));
}

/// Extends `ascending`, the count of the first linear items that ascend strictly by variable, as far as they
/// do.
std::size_t ascending_prefix(const std::vector<LinearTerm>& linear, std::size_t ascending) {
    ascending = std::max<std::size_t>(ascending, !linear.empty());
    while (ascending < linear.size() && linear[ascending - 1].variable < linear[ascending].variable)
        ++ascending;
    return ascending;
}

/// Whether settling would at least halve the log, judged by the keys of the last `window` items of each of
/// its arrays. When all of its `ascending` linear items ascend strictly, they are distinct, and are counted
/// rather than hashed.
bool settling_compacts(const Additions& log, std::size_t window, std::size_t ascending) {
    const auto linear = last(log.linear, window);
    const std::size_t items = linear.size() + last(log.quadratic, window).size() +
                              last(log.cubic, window).size() + last(log.higher_order, window).size() +
                              last(log.active, window).size();
    const std::size_t counted = ascending == log.linear.size() ? linear.size() : 0;
    DistinctKeys keys(items - counted);
    if (counted == 0) {
        for (const LinearTerm& term : linear) keys.add({&term.variable, 1});
    }
    for (const QuadraticTerm& term : last(log.quadratic, window)) keys.add(std::array{term.u, term.v});
    for (const CubicTerm& term : last(log.cubic, window)) keys.add(term.factors);
    for (const HigherOrderTerm& term : last(log.higher_order, window)) keys.add(Terms::as_span(term.factors));
    // A mark is hashed as a key of five factors, apart from the linear term of its variable.
    for (const VarId mark : last(log.active, window)) keys.add(std::array{mark, mark, mark, mark, mark});
    return 2 * (static_cast<double>(counted) + keys.estimate()) <= static_cast<double>(items);
}

}  // namespace

TermStore::TermStore(Terms terms, bool has_quadratic, std::uint64_t active_length)
    : sorted_(std::move(terms)), active_length_(active_length), has_quadratic_(has_quadratic) {}

void TermStore::start_log() const {
    Rc<Log> log = Rc<Log>::make();
    if (monomial_.degree != 0) push_term(*log, monomial_.factors(), monomial_.coefficient);
    monomial_ = {};
    extent_ = Extent::of(*log);
    log->length = extent_.total();
    log_ = std::move(log);
}

/// A copy has appended beyond our extent. If it is gone, so is the need for what it appended.
void TermStore::reclaim_log() const {
    if (log_.holders() > 1) return settle();
    log_->linear.resize(extent_.linear);
    log_->quadratic.resize(extent_.quadratic);
    log_->cubic.resize(extent_.cubic);
    log_->higher_order.resize(extent_.higher_order);
    log_->active.resize(extent_.active);
    log_->length = extent_.total();
    log_->ascending = std::min<std::size_t>(log_->ascending, extent_.linear);
}

void TermStore::settle() const {
    if (!log_) start_log();
    if (log_.holders() > 1) {
        log_ = Rc<Log>::make(
            Log{{first(log_->linear, extent_.linear), first(log_->quadratic, extent_.quadratic),
                 first(log_->cubic, extent_.cubic), first(log_->higher_order, extent_.higher_order),
                 first(log_->active, extent_.active)},
                extent_.total()});
    }
    reclaim_log();
    merge_additions(sorted_.edit(), *log_, active_length_);
    log_ = {};
    extent_ = {};
}

void TermStore::reserve_linear(std::size_t count) {
    if (log_ && log_.holders() == 1 && reaches_log_end())
        reserve_advised(log_->linear, log_->linear.size() + count);
}

Terms& TermStore::edit() {
    if (log_ || monomial_.degree != 0) settle();
    return sorted_.edit();
}

template <class Append>
void TermStore::append(Append append_to) {
    prepare_to_fork();
    const std::size_t logged = extent_.total();
    if (log_ && logged % settling_stride == 0) {
        // Settling a log of distinct keys saves nothing, so it waits. Each time the log has doubled, all of
        // it is looked at, and in between its last stride: a log is then never more than a few times as long
        // as the terms that it settles into.
        const std::size_t strides = logged / settling_stride;
        if (logged > 2 * Extent::of(*sorted_).total()) {
            log_->ascending = ascending_prefix(log_->linear, log_->ascending);
            if (settling_compacts(*log_, std::has_single_bit(strides) ? logged : settling_stride,
                                  log_->ascending))
                settle();
        }
    }
    if (!log_) start_log();
    append_to(*log_);
    extent_ = Extent::of(*log_);
    log_->length = extent_.total();
}

bool TermStore::become_monomial(std::span<const VarId> factors, double coefficient) {
    const bool is_blank = !log_ && monomial_.degree == 0 && sorted_.is_default();
    if (!is_blank || coefficient == 0.0 || factors.size() > monomial_.slots.size()) return false;
    monomial_.coefficient = coefficient;
    for (const VarId factor : factors) monomial_.slots[monomial_.degree++] = factor;
    return true;
}

void TermStore::mark_active(VarId variable) {
    grow_active(std::uint64_t{variable} + 1);
    append([&](Additions& log) { push(log.active, variable); });
}

void TermStore::add(std::span<const VarId> factors, double coefficient) {
    grow_active(std::uint64_t{factors.back()} + 1);
    if (factors.size() == 2) has_quadratic_ = true;
    if (!log_ && become_monomial(factors, coefficient)) return;
    if (factors.size() == 1 && appends_at_log_end()) {
        push(log_->linear, {factors[0], coefficient});
        ++log_->length;
        ++extent_.linear;
        return;
    }
    if (factors.size() == 3 && appends_at_log_end()) {
        push(log_->cubic, {{factors[0], factors[1], factors[2]}, coefficient});
        ++log_->length;
        ++extent_.cubic;
        return;
    }
    append([&](Additions& log) { push_term(log, factors, coefficient); });
}

void TermStore::add_linear_terms(std::span<LinearTerm> terms) {
    const bool is_blank = !log_ && monomial_.degree == 0 && sorted_.is_default();
    // One term alone becomes a monomial, which allocates nothing.
    if (!is_blank || terms.size() < 2) {
        for (const auto& [variable, coefficient] : terms) add_linear(variable, coefficient);
        return;
    }
    // The log that the additions would make, settled as reading it would settle it. Its last mark is its
    // greatest.
    sorted_ = CopyOnWrite<Terms>(sorted_linear_terms(terms, active_length_));
    grow_active(std::uint64_t{sorted_->active.back()} + 1);
}

void TermStore::add_quadratic(VarId a, VarId b, double coefficient) {
    add(std::array{std::min(a, b), std::max(a, b)}, coefficient);
}

void TermStore::negate() {
    if (monomial()) {
        monomial_.coefficient = -monomial_.coefficient;
    } else {
        change_coefficients(edit(), [](double& coefficient) { coefficient = -coefficient; });
    }
}

void TermStore::scale(double factor) {
    if (monomial() && monomial_.coefficient * factor != 0.0) {
        monomial_.coefficient *= factor;
    } else {
        change_coefficients(edit(), [&](double& coefficient) { coefficient *= factor; });
    }
    prune_zero_terms();
}

void TermStore::prune_zero_terms() {
    if (monomial()) {
        has_quadratic_ = monomial_.degree == 2;
        return;
    }
    if (std::ranges::any_of((*this)->higher_order, is_zero)) std::erase_if(edit().higher_order, is_zero);
    if (std::ranges::any_of(sorted_->quadratic, is_zero)) {
        Terms& terms = edit();
        terms.kept_rows = terms.row_variables();
        std::erase_if(terms.quadratic, is_zero);
    }
    has_quadratic_ = !sorted_->quadratic.empty();
    if (!has_quadratic_ && !sorted_->kept_rows.empty()) edit().kept_rows.clear();
}

}  // namespace velmora

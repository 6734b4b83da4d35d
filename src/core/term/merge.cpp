#include "core/term/merge.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/dynamic_bitset.hpp>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <ranges>

#include "utils/grow.hpp"

namespace velmora {
namespace {

constexpr std::size_t short_sum = 1024;

constexpr auto by_key = [](const auto& a, const auto& b) { return a.key() < b.key(); };

/// A stable sort by the lowest `key_bits` bits of `key_of`. One reading counts the items of every digit, and
/// a digit that all items share is passed over.
template <class Item, class KeyOf>
void radix_sort(std::vector<Item>& items, int key_bits, KeyOf key_of) {
    constexpr int digit_bits = 11;
    constexpr std::size_t digit_values = std::size_t{1} << digit_bits;
    const int digits = (key_bits + digit_bits - 1) / digit_bits;
    std::vector<std::array<std::size_t, digit_values>> starts(static_cast<std::size_t>(digits));
    for (const Item& item : items) {
        std::uint64_t key = key_of(item);
        for (auto& counts : starts) {
            ++counts[key % digit_values];
            key >>= digit_bits;
        }
    }
    // The passes go back and forth between the items and a scratch array, which nothing clears first.
    const auto scratch = std::make_unique_for_overwrite<Item[]>(items.size());
    std::span<Item> from(items);
    std::span<Item> to(scratch.get(), items.size());
    for (int shift = 0; auto& counts : starts) {
        const bool is_shared = std::ranges::find(counts, items.size()) != counts.end();
        std::exclusive_scan(counts.begin(), counts.end(), counts.begin(), std::size_t{0});
        if (!is_shared) {
            for (const Item& item : from) to[counts[(key_of(item) >> shift) % digit_values]++] = item;
            std::swap(from, to);
        }
        shift += digit_bits;
    }
    if (from.data() != items.data()) std::ranges::copy(from, items.data());
}

void sort_many(std::vector<LinearTerm>& terms, int variable_bits) {
    radix_sort(terms, variable_bits, [](const LinearTerm& term) { return term.key(); });
}

void sort_many(std::vector<QuadraticTerm>& terms, int variable_bits) {
    radix_sort(terms, 2 * variable_bits,
               [&](const QuadraticTerm& term) { return std::uint64_t{term.u} << variable_bits | term.v; });
}

/// Sorts positions by as many leading factors as fit a word; the large terms themselves move only once.
void sort_many(std::vector<HigherOrderTerm>& terms, int variable_bits) {
    struct Place {
        std::uint64_t prefix;
        std::size_t position;
    };
    const int prefix_length = std::min(3, 64 / variable_bits);
    std::vector<Place> places;
    places.reserve(terms.size());
    for (const HigherOrderTerm& term : terms) {
        std::uint64_t prefix = 0;
        for (int i = 0; i < prefix_length; ++i) prefix = prefix << variable_bits | term.factors[i];
        places.push_back({prefix, places.size()});
    }
    radix_sort(places, prefix_length * variable_bits, [](const Place& place) { return place.prefix; });

    std::vector<HigherOrderTerm> sorted;
    sorted.reserve(terms.size());
    for (std::size_t run = 0, i = 0; i < places.size(); ++i) {
        sorted.push_back(std::move(terms[places[i].position]));
        if (i + 1 < places.size() && places[i + 1].prefix == places[i].prefix) continue;
        if (i > run)
            std::stable_sort(sorted.begin() + static_cast<std::ptrdiff_t>(run), sorted.end(), by_key);
        run = i + 1;
    }
    terms.swap(sorted);
}

/// Whole keys fit a word for up to 2^21 variables; beyond that, the terms are compared.
void sort_many(std::vector<CubicTerm>& terms, int variable_bits) {
    if (3 * variable_bits > 64) return std::stable_sort(terms.begin(), terms.end(), by_key);
    radix_sort(terms, 3 * variable_bits, [&](const CubicTerm& term) {
        const auto& [a, b, c] = term.factors;
        return (std::uint64_t{a} << variable_bits | b) << variable_bits | c;
    });
}

/// Sorts `terms` from `unsorted` on, the ones before it being in order: for a few terms.
template <class Iterator>
void insertion_sort(Iterator begin, Iterator unsorted, Iterator end) {
    // Shifts the greater ones up rather than swapping past each.
    for (; unsorted != end; ++unsorted) {
        auto term = std::move(*unsorted);
        auto at = unsorted;
        for (; at != begin && by_key(term, at[-1]); --at) *at = std::move(at[-1]);
        *at = std::move(term);
    }
}

constexpr std::size_t few_terms = 24;

template <class Term>
void sort_stably(std::vector<Term>& terms, int variable_bits) {
    auto unsorted = std::is_sorted_until(terms.begin(), terms.end(), by_key);
    if (unsorted == terms.end()) return;
    if (terms.size() > 500) return sort_many(terms, variable_bits);
    if (terms.size() > few_terms) return std::stable_sort(terms.begin(), terms.end(), by_key);
    insertion_sort(terms.begin(), unsorted, terms.end());
}

/// The marks of `additions` that `active` lacks, ascending.
std::vector<VarId> new_marks(const std::vector<VarId>& active, const Additions& additions,
                             std::uint64_t limit) {
    const auto for_each_mark = [&](auto visit) {
        for (const LinearTerm& term : additions.linear) visit(term.variable);
        for (const QuadraticTerm& term : additions.quadratic) {
            visit(term.u);
            visit(term.v);
        }
        for (const HigherOrderTerm& term : additions.higher_order) std::ranges::for_each(term.factors, visit);
        for (const CubicTerm& term : additions.cubic) std::ranges::for_each(term.factors, visit);
        std::ranges::for_each(additions.active, visit);
    };
    const std::size_t count = additions.linear.size() + 2 * additions.quadratic.size() +
                              3 * (additions.cubic.size() + additions.higher_order.size()) +
                              additions.active.size();
    std::vector<VarId> marks;
    reserve_advised(marks, std::min(count, limit));
    if (count > 32 && limit / 256 < count) {
        boost::dynamic_bitset<> seen(limit);
        for_each_mark([&](VarId variable) { seen.set(variable); });
        for (auto bit = seen.find_first(); bit != seen.npos; bit = seen.find_next(bit)) marks.push_back(bit);
    } else {
        for_each_mark([&](VarId variable) { marks.push_back(variable); });
        std::ranges::sort(marks);
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    }
    if (!active.empty())
        std::erase_if(marks, [&](VarId mark) { return std::ranges::binary_search(active, mark); });
    return marks;
}

/// Merges from the back, so items before the first new one stay where they are. `items` has room.
template <class Item, class Less>
void insert_sorted(std::vector<Item>& items, std::vector<Item>& fresh, Less less) {
    if (items.empty()) return items.swap(fresh);
    std::size_t old = items.size();
    items.resize(old + fresh.size());
    for (std::size_t left = fresh.size(); left > 0;) {
        Item& place = items[old + left - 1];
        place = std::move(old > 0 && less(fresh[left - 1], items[old - 1]) ? items[--old] : fresh[--left]);
    }
}

/// The first term from `from` on that is not below `term`, in time logarithmic in the distance.
template <class Iterator, class Term>
Iterator gallop(Iterator from, Iterator end, const Term& term) {
    std::ptrdiff_t step = 1;
    for (; step < end - from && by_key(from[step - 1], term); step *= 2) from += step;
    return std::lower_bound(from, from + std::min(step, end - from), term, by_key);
}

/// Cannot fail once `additions` is sorted and `terms` has room.
template <class Term>
void add_sorted(std::vector<Term>& terms, std::vector<Term>& additions) {
    auto known = terms.begin();
    auto fresh_end = additions.begin();
    for (auto next = additions.begin(); next != additions.end();) {
        const auto first = next;
        known = gallop(known, terms.end(), *first);
        const bool is_known = known != terms.end() && known->key() == first->key();
        double sum = is_known ? known->coefficient : 0.0;
        for (; next != additions.end() && next->key() == first->key(); ++next) sum += next->coefficient;
        if (!is_known && fresh_end != first) *fresh_end = std::move(*first);
        (is_known ? known : fresh_end++)->coefficient = sum;
    }
    additions.erase(fresh_end, additions.end());
    insert_sorted(terms, additions, by_key);
}

/// What `add_sorted` makes of sorted additions to nothing: each run of one key becomes one term, whose
/// coefficient is the run's sum in order, from 0.0. Returns the end of the terms kept.
template <class Iterator>
Iterator collapse_runs(Iterator begin, Iterator end) {
    auto kept = begin;
    for (auto next = begin; next != end; ++kept) {
        const VarId variable = next->variable;
        double sum = 0.0;
        for (; next != end && next->variable == variable; ++next) sum += next->coefficient;
        *kept = {variable, sum};
    }
    return kept;
}

void collapse_runs(std::vector<LinearTerm>& terms) {
    terms.erase(collapse_runs(terms.begin(), terms.end()), terms.end());
}

/// Terms whose variables ascend strictly, as those of a sum in order do, are what sorting and collapsing
/// make of them, except that collapsing makes a coefficient that is zero or not a number what adding it to
/// 0.0 gives; so one look at each term does that and gives the marks, into `marks`. Says whether the
/// variables ascend. If not, `marks` holds an unknown part of them, and the terms are to be sorted and
/// collapsed.
bool take_ascending_marks(std::vector<LinearTerm>& terms, std::vector<VarId>& marks) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
        LinearTerm& term = terms[i];
        if (i != 0 && term.variable <= terms[i - 1].variable) return false;
        if (!(std::abs(term.coefficient) > 0.0)) term.coefficient = 0.0 + term.coefficient;
        marks.push_back(term.variable);
    }
    return true;
}

std::span<const VarId> key_of(const HigherOrderTerm& term) { return Terms::as_span(term.factors); }
std::span<const VarId> key_of(const CubicTerm& term) { return term.factors; }

bool key_less(std::span<const VarId> a, std::span<const VarId> b) {
    return std::ranges::lexicographical_compare(a, b);
}

bool key_equal(std::span<const VarId> a, std::span<const VarId> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

bool same_key(const LinearTerm& a, const LinearTerm& b) { return a.key() == b.key(); }
bool same_key(const QuadraticTerm& a, const QuadraticTerm& b) { return a.key() == b.key(); }
template <class Term>
bool same_key(const Term& a, const Term& b) {
    return key_equal(key_of(a), key_of(b));
}

/// The number of distinct keys among sorted terms.
template <class Term>
std::size_t count_keys(const std::vector<Term>& sorted) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) count += i == 0 || !same_key(sorted[i], sorted[i - 1]);
    return count;
}

/// A term made in place, without moving its factors. `terms` has room.
[[gnu::always_inline]] inline HigherOrderTerm& push_cubic(std::vector<HigherOrderTerm>& terms,
                                                          const CubicTerm& term) {
    HigherOrderTerm& made = terms.emplace_back();
    made.factors.resize(term.factors.size(), boost::container::default_init);
    VarId* factors = made.factors.data();
    factors[0] = term.factors[0];
    factors[1] = term.factors[1];
    factors[2] = term.factors[2];
    made.coefficient = term.coefficient;
    return made;
}

/// Moves the sorted terms of three factors in among the sorted ones of more, by key.
void join_cubic(std::vector<HigherOrderTerm>& higher_order, const std::vector<CubicTerm>& cubic) {
    if (cubic.empty()) return;
    std::vector<HigherOrderTerm> joined;
    joined.reserve(higher_order.size() + cubic.size());
    auto longer = higher_order.begin();
    for (const CubicTerm& term : cubic) {
        for (; longer != higher_order.end() && key_less(key_of(*longer), key_of(term)); ++longer)
            joined.push_back(std::move(*longer));
        push_cubic(joined, term);
    }
    std::move(longer, higher_order.end(), std::back_inserter(joined));
    higher_order.swap(joined);
}

/// What `join_cubic` and `add_sorted` make of the sorted additions of higher order, but into `merged`, which
/// has room for every held term and every key added: a held term is moved once, and one of three factors is
/// made in place. Each run of one key adds in order into the held term of that key, or into 0.0 for a new
/// one. Cannot fail.
void merge_higher_order(std::vector<HigherOrderTerm>& held, std::vector<HigherOrderTerm>& longer,
                        const std::vector<CubicTerm>& cubic, std::vector<HigherOrderTerm>& merged) {
    auto known = held.begin();
    auto next_longer = longer.begin();
    auto next_cubic = cubic.begin();
    while (next_longer != longer.end() || next_cubic != cubic.end()) {
        // A key of three factors never equals a longer one.
        const bool is_cubic =
            next_longer == longer.end() ||
            (next_cubic != cubic.end() && key_less(key_of(*next_cubic), key_of(*next_longer)));
        const auto key = is_cubic ? key_of(*next_cubic) : key_of(*next_longer);
        for (; known != held.end() && key_less(key_of(*known), key); ++known)
            merged.push_back(std::move(*known));
        const bool is_known = known != held.end() && key_equal(key_of(*known), key);
        // The first term of a run of new longer keys is moved; the run's key is then read from where it went.
        HigherOrderTerm& term = is_known   ? merged.emplace_back(std::move(*known++))
                                : is_cubic ? push_cubic(merged, *next_cubic)
                                           : merged.emplace_back(std::move(*next_longer));
        double sum = is_known ? term.coefficient : 0.0;
        if (is_cubic) {
            for (; next_cubic != cubic.end() && key_equal(key_of(*next_cubic), key_of(term)); ++next_cubic)
                sum += next_cubic->coefficient;
        } else {
            for (const auto first = next_longer;
                 next_longer != longer.end() &&
                 (next_longer == first || key_equal(key_of(*next_longer), key_of(term)));
                 ++next_longer)
                sum += next_longer->coefficient;
        }
        term.coefficient = sum;
    }
    std::move(known, held.end(), std::back_inserter(merged));
    held.swap(merged);
}

/// Sorts stably into `sorted`, each term put at the place that its rank gives: for a few terms in an order of
/// chance, which an insertion sort's branches would mispredict at nearly every step. A term goes after those
/// with a lower key, counted over all `slots` at once, which compiles to vector compares, and after the
/// earlier ones with its own key, which all share that count.
template <std::size_t slots>
void rank_sort(std::span<const LinearTerm> terms, std::span<LinearTerm, few_terms> sorted) {
    // The slots past the terms hold the greatest key, which is below none.
    std::array<VarId, slots> keys;
    keys.fill(std::numeric_limits<VarId>::max());
    for (std::size_t i = 0; i < terms.size(); ++i) keys[i] = terms[i].variable;
    std::array<std::uint8_t, slots> taken{};
    for (std::size_t i = 0; i < terms.size(); ++i) {
        std::uint32_t lower = 0;
        for (const VarId key : keys) lower += static_cast<std::uint32_t>(key < keys[i]);
        sorted[lower + taken[lower]++] = terms[i];
    }
}

/// Up to `few_terms` terms, sorted stably.
std::array<LinearTerm, few_terms> rank_sorted(std::span<const LinearTerm> terms) {
    std::array<LinearTerm, few_terms> sorted;
    if (terms.size() <= 8) {
        rank_sort<8>(terms, sorted);
    } else if (terms.size() <= 16) {
        rank_sort<16>(terms, sorted);
    } else {
        rank_sort<few_terms>(terms, sorted);
    }
    return sorted;
}

template <class Item>
void make_room(std::vector<Item>& items, const std::vector<Item>& additions) {
    if (!items.empty()) reserve_more(items, additions.size());
}

/// Room for what sorted additions can add: a term for each of their keys. A log that repeats its keys is
/// far longer than that.
template <class Term>
void make_room_for_keys(std::vector<Term>& terms, const std::vector<Term>& additions) {
    if (!terms.empty()) reserve_more(terms, count_keys(additions));
}

}  // namespace

Terms sorted_linear_terms(std::span<LinearTerm> additions, std::uint64_t variable_limit) {
    Terms terms;
    if (additions.size() > few_terms) {
        for (const LinearTerm& term : additions)
            variable_limit = std::max(variable_limit, std::uint64_t{term.variable} + 1);
        Additions log;
        log.linear.assign(additions.begin(), additions.end());
        merge_additions(terms, log, variable_limit);
        return terms;
    }
    // What the first sorting in `merge_additions` does, without the log's arrays.
    auto sorted = rank_sorted(additions);
    const auto end = collapse_runs(sorted.begin(),
                                   std::next(sorted.begin(), static_cast<std::ptrdiff_t>(additions.size())));
    terms.linear.assign(sorted.begin(), end);
    const auto marks = std::views::transform(terms.linear, &LinearTerm::variable);
    terms.active.assign(marks.begin(), marks.end());
    return terms;
}

void merge_additions(Terms& terms, Additions& additions, std::uint64_t variable_limit) {
    const int variable_bits = std::max<int>(1, std::bit_width(static_cast<VarId>(variable_limit - 1)));
    // The first sorting of linear terms alone, the commonest: nothing is held yet, and the marks are the
    // keys.
    if (terms.active.empty() && additions.quadratic.empty() && additions.cubic.empty() &&
        additions.higher_order.empty() && additions.active.empty()) {
        std::vector<VarId> marks;
        reserve_advised(marks, additions.linear.size());
        if (!take_ascending_marks(additions.linear, marks)) {
            sort_stably(additions.linear, variable_bits);
            collapse_runs(additions.linear);
            marks.clear();
            for (const LinearTerm& term : additions.linear) marks.push_back(term.variable);
        }
        terms.linear.swap(additions.linear);
        // The log grew by doubling. Short sums are the ones kept by the thousand, as left sides, and moving
        // theirs into arrays of their own size costs little, as it does for a log that repeated its keys.
        const std::size_t kept = terms.linear.size();
        if ((kept <= short_sum || kept <= terms.linear.capacity() / 2) && terms.linear.capacity() > kept)
            terms.linear.shrink_to_fit();
        terms.active = std::move(marks);
        return;
    }
    sort_stably(additions.linear, variable_bits);
    sort_stably(additions.quadratic, variable_bits);
    sort_stably(additions.cubic, variable_bits);
    sort_stably(additions.higher_order, variable_bits);
    make_room_for_keys(terms.linear, additions.linear);
    make_room_for_keys(terms.quadratic, additions.quadratic);
    // The higher-order terms are merged where they are when the added keys fit, and otherwise into a larger
    // array, which then receives each held term once.
    std::vector<HigherOrderTerm>& held = terms.higher_order;
    const std::size_t keys = count_keys(additions.higher_order) + count_keys(additions.cubic);
    const bool is_moved = held.size() + keys > held.capacity();
    std::vector<HigherOrderTerm> merged;
    if (is_moved) merged.reserve(grown_capacity(held.size(), held.size() + keys));
    std::vector<VarId> marks = new_marks(terms.active, additions, variable_limit);
    make_room(terms.active, marks);
    if (!is_moved) join_cubic(additions.higher_order, additions.cubic);

    add_sorted(terms.linear, additions.linear);
    add_sorted(terms.quadratic, additions.quadratic);
    if (is_moved) {
        merge_higher_order(held, additions.higher_order, additions.cubic, merged);
    } else {
        add_sorted(held, additions.higher_order);
    }
    insert_sorted(terms.active, marks, std::less<>());
}

}  // namespace velmora

#include "py_bindings/py_utils.hpp"

#include "core/expression/arithmetic.hpp"
#include "py_bindings/binding/members.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

/// What an iterable gave that was not added on arrival, and the exception that ended it, if one did.
struct Entries {
    std::vector<Object> items;
    std::optional<PyError> failure;
};

/// Reads the iterable to its end. While nothing is kept, an item that `take` accepts is added on arrival;
/// from the first one that it declines, every item is kept, so that the additions keep the iteration's order.
template <class Take>
Entries read_entries(const Object& iterable, Take take) {
    const Object iterator = iterable.iter();
    Entries entries;
    try {
        std::size_t count = 0;
        while (Object item = iterator.next()) {
            if (!entries.items.empty() || !take(item)) {
                entries.items.push_back(std::move(item));
            } else {
                // A number or an expression, which refers to no Python object.
                item.release_leaf();
            }
            // An iterator written in C, such as `itertools.count`, would never let a signal in.
            if (++count % 65536 == 0) check_signals();
        }
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        entries.failure = error;
    }
    return entries;
}

/// The environment of the last variable or expression among the kept items, else `fallback`.
std::optional<Environment> last_environment(const Entries& entries, std::optional<Environment> fallback) {
    for (const Object& item : std::views::reverse(entries.items)) {
        if (is_instance<VarRef>(item)) return Ref<VarRef>(item)->environment;
        if (is_instance<ExpressionHandle>(item)) return expression_environment(*Ref<ExpressionHandle>(item));
    }
    return fallback;
}

/// Whether an item may be added as it arrives rather than after the iteration: nothing could then tell the
/// difference. The sum is owned, and the item is a number, or an expression that only the iteration held and
/// whose addition reads nothing of the environment.
const Expression* early_addend(const std::optional<ExpressionHandle>& sum, const Object& item) {
    if (sum && !sum->owned()) return nullptr;
    const ExpressionHandle* handle = peek_exact<ExpressionHandle>(item.get());
    const Expression* addend = handle && is_only_reference(item) ? handle->owned() : nullptr;
    if (!addend || sum_reads_types(*addend)) return nullptr;
    // Operands of different eras would have the environment consulted.
    if (sum && (sum->owned()->environment != addend->environment || sum->owned()->era != addend->era))
        return nullptr;
    return addend;
}

/// The linear terms `c * x` of a sum as they arrive, kept aside while they are few: a short sum of them then
/// goes into its store at once, sorted and in an array of its own size, where one that grew by each term
/// would reallocate and sort later.
class LinearRun {
  public:
    /// Whether `addend` is as good as added to `sum` now. An addend of its environment and era is taken until
    /// the run is full; from then on the sum takes every term as it comes.
    bool take(Expression& sum, const Expression& addend) {
        const Monomial* monomial = addend.terms.monomial();
        if (!monomial || monomial->degree != 1 || is_long_) return false;
        if (terms_.size() == capacity) {
            for (const auto& [variable, coefficient] : terms_) sum.terms.add_linear(variable, coefficient);
            terms_.clear();
            is_long_ = true;
            return false;
        }
        // What `add_assign_expression` does with a linear monomial, the term itself deferred.
        sum.terms.grow_active(addend.terms.active_length());
        sum.offset += addend.offset;
        push(*monomial);
        return true;
    }

    /// To be called before anything else is added to `sum`, and before it is read.
    void flush(Expression& sum) {
        sum.terms.add_linear_terms(terms_);
        terms_.clear();
    }

  private:
    static constexpr std::size_t capacity = 1024;

    /// Field by field into its place: a term built aside would be stored in halves and read back whole, which
    /// stalls the read until both halves are written.
    void push(const Monomial& monomial) {
        LinearTerm& term = terms_.emplace_back();
        term.variable = monomial.slots[0];
        term.coefficient = monomial.coefficient;
    }

    boost::container::small_vector<LinearTerm, 32> terms_;
    bool is_long_ = false;
};

/// A view given as `start` stays one, so the sum goes into its model's objective: all of it, or nothing when
/// an item fails.
ExpressionHandle quicksum(const Object& iterable, std::optional<ExpressionHandle> start) {
    std::optional<ExpressionHandle> sum = std::move(start);
    if (sum) require_fresh(*sum);
    if (!sum) {
        if (auto active = active_environment()) sum.emplace(constant_expression(*std::move(active)));
    }
    const bool infers = !sum;
    LinearRun run;
    const auto take = [&](const Object& item) {
        if (const Expression* addend = early_addend(sum, item)) {
            require_fresh(*addend);
            // The first item of all; the environment is taken from it for now.
            if (!sum) sum.emplace(Expression{addend->environment, 0.0, {}, addend->era});
            if (run.take(*sum->owned(), *addend)) return true;
            run.flush(*sum->owned());
            or_raise(add_assign_expression(*sum->owned(), *addend));
            return true;
        }
        const auto number = sum && sum->owned() ? exact_number(item.get()) : std::nullopt;
        if (number) or_raise(add_assign(*sum->owned(), *number));
        return number.has_value();
    };
    Entries entries = read_entries(iterable, take);
    if (sum && sum->owned()) run.flush(*sum->owned());

    if (infers) {
        const std::optional<Environment> taken =
            sum ? std::optional(sum->owned()->environment) : std::nullopt;
        const std::optional<Environment> environment = last_environment(entries, taken);
        if (entries.failure) throw *entries.failure;
        if (!environment) {
            throw make_error(ErrorClass::StartCannotBeInferredError,
                             "start cannot be inferred and no active environment found.");
        }
        // The first item was of another environment than the last.
        if (taken && *taken != *environment) raise(DifferentEnvsErr{});
        if (!sum) sum.emplace(constant_expression(*environment));
    }
    if (sum->viewed_model()) {
        // Each item is converted once: a conversion is Python code, which may answer differently twice. The
        // items are held until the end, so that no Python code (a `__del__`) runs between the checks and the
        // last addition.
        std::vector<CheckedAddend> checked;
        checked.reserve(entries.items.size());
        for (const Object& item : entries.items) checked.push_back(check_add_in_place(*sum, item));
        if (entries.failure) throw *entries.failure;
        for (std::size_t i = 0; i < checked.size(); ++i) {
            add_checked_in_place(*sum, entries.items[i], checked[i]);
        }
        return *std::move(sum);
    }
    // Each item is released while it is still in the cache.
    for (Object& item : entries.items) add_in_place(*sum, std::exchange(item, {}));
    if (entries.failure) throw *entries.failure;
    return *std::move(sum);
}

}  // namespace

void register_utils_module(const Module& utils) {
    utils.add_function(module_function<quicksum, "quicksum(iterable, start=None)">());
}

}  // namespace velmora::py

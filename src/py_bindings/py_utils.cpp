#include "py_bindings/py_utils.hpp"

#include "py_bindings/binding/members.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_operators.hpp"
#include "py_bindings/py_var.hpp"

namespace velmora::py {
namespace {

/// What an iterable gave, and the exception that ended it, if one did.
struct Entries {
    std::vector<Object> items;
    std::optional<PyError> failure;
};

Entries read_entries(const Object& iterable) {
    const Object iterator = iterable.iter();
    Entries entries;
    try {
        while (Object item = iterator.next()) {
            entries.items.push_back(std::move(item));
            // An iterator written in C, such as `itertools.count`, would never let a signal in.
            if (entries.items.size() % 65536 == 0) check_signals();
        }
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        entries.failure = error;
    }
    return entries;
}

Environment infer_environment(const Entries& entries) {
    if (auto active = active_environment()) return *std::move(active);
    if (entries.failure) throw *entries.failure;
    for (const Object& item : std::views::reverse(entries.items)) {
        if (is_instance<VarRef>(item)) return Ref<VarRef>(item)->environment;
        if (is_instance<ExpressionHandle>(item)) return expression_environment(*Ref<ExpressionHandle>(item));
    }
    throw make_error(ErrorClass::StartCannotBeInferredError,
                     "start cannot be inferred and no active environment found.");
}

/// A view given as `start` stays one, so the sum goes into its model's objective.
ExpressionHandle quicksum(const Object& iterable, std::optional<ExpressionHandle> start) {
    Entries entries = read_entries(iterable);
    ExpressionHandle sum =
        start ? *std::move(start) : ExpressionHandle(Expression{infer_environment(entries)});
    // Each item is released while it is still in the cache.
    for (Object& item : entries.items) add_in_place(sum, std::exchange(item, {}));
    if (entries.failure) throw *entries.failure;
    return sum;
}

}  // namespace

void register_utils_module(const Module& utils) {
    utils.add_function(module_function<quicksum, "quicksum(iterable, start=None)">());
}

}  // namespace velmora::py

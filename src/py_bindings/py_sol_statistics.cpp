#include "py_bindings/py_sol_statistics.hpp"

#include "py_bindings/binding/enumeration.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_sol.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto expectation_value = R"(Compute the mean of the values, weighted by the counts.

Parameters
----------
value_toggle : ValueSource, optional
    Whether to read the objective values (the default) or the raw energies.

Raises
------
ComputationError
    If the solution lacks those values.)";

constexpr auto temperature_weighted =
    R"(Compute the mean of the values, weighted by `count * exp(-beta * value)`.

Parameters
----------
beta : float
    The inverse temperature, finite and at least 0.
value_toggle : ValueSource, optional
    Whether to read the objective values (the default) or the raw energies.

Raises
------
ComputationError
    If `beta` is out of range or the solution lacks those values.)";

constexpr auto cvar = R"(Compute the conditional value at risk: the mean of the lower tail of the values.

Every sample weighs the same, whatever its count, and the sense is not consulted.

Parameters
----------
alpha : float
    The share of the samples in the tail, in (0, 1].
value_toggle : ValueSource, optional
    Whether to read the objective values (the default) or the raw energies.

Raises
------
ComputationError
    If `alpha` is out of range or the solution lacks those values.)";

constexpr auto feasibility_ratio = R"(Compute the share of feasible samples, weighted by the counts.

Raises
------
ComputationError
    If the solution has not been evaluated.)";

constexpr auto highest_constraint_violations = R"(Get the index of the constraint that is violated most often.

Returns
-------
int | None
    The last of equally often violated constraints, or None without constraints.

Raises
------
ComputationError
    If the solution has not been evaluated.)";

}  // namespace doc

using ValueToggle = Omittable<ValueSource>;

auto expectation_value(const SharedSolution& self, ValueToggle source) {
    return solution_expectation_value(*lock_or_panic(self), source.value_or(ValueSource::Obj));
}

auto temperature_weighted(const SharedSolution& self, double beta, ValueToggle source) {
    return solution_temperature_weighted(*lock_or_panic(self), source.value_or(ValueSource::Obj), beta);
}

auto cvar(const SharedSolution& self, double alpha, ValueToggle source) {
    return solution_cvar(*lock_or_panic(self), source.value_or(ValueSource::Obj), alpha);
}

auto feasibility_ratio(const SharedSolution& self) {
    return solution_feasibility_ratio(*lock_or_panic(self));
}

auto highest_constraint_violations(const SharedSolution& self) {
    return solution_highest_constraint_violations(*lock_or_panic(self));
}

}  // namespace

ClassSpec describe_class(Type<ValueSource>) {
    return {.name = "ValueSource", .members = enumeration<ValueSource, value_source_names>()};
}

Members solution_statistics() {
    return {
        method<expectation_value, "expectation_value($self, value_toggle=...)">(doc::expectation_value),
        method<temperature_weighted, "temperature_weighted($self, beta, value_toggle=...)">(
            doc::temperature_weighted),
        method<cvar, "cvar($self, alpha, value_toggle=...)">(doc::cvar),
        method<feasibility_ratio, "feasibility_ratio($self)">(doc::feasibility_ratio),
        method<highest_constraint_violations, "highest_constraint_violations($self)">(
            doc::highest_constraint_violations),
    };
}

}  // namespace velmora::py

#include "py_bindings/py_sol.hpp"

#include "core/solution/filter.hpp"
#include "core/solution/modification.hpp"
#include "core/solution/solution_text.hpp"
#include "py_bindings/binding/callable.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/binding/numpy.hpp"
#include "py_bindings/py_blob.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_index.hpp"
#include "py_bindings/py_res.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_sol_builders.hpp"
#include "py_bindings/py_sol_print.hpp"
#include "py_bindings/py_sol_statistics.hpp"
#include "py_bindings/py_timing.hpp"
#include "py_bindings/py_variable_key.hpp"
#include "py_bindings/py_vtype.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

using Predicate = Callable<"Filter must be callable">;

namespace doc {

constexpr auto solution = R"(The solution object that is obtained by running an algorihtm.

A `Solution` summarises all data obtained from solving a model: the samples, which
assign a value to each model variable as the algorithm returned them, metadata about
their quality such as the objective value, and the runtime.

It is made by `from_dict` or `from_dicts`, by an algorithm, or by converting another
solution format with a translator, which needs the environment the model was created in.

Examples
--------
Read the samples after running an algorithm:

>>> import velmora as vl
>>> solution = algorithm.run(model)  # doctest: +SKIP
>>> solution.samples.tolist()  # doctest: +SKIP
[[1, 0, 1], [0, 0, 1]]

Convert a D-Wave sample set:

>>> from velmora.translator import DwaveTranslator  # doctest: +SKIP
>>> solution = DwaveTranslator.to_zu(sample_set, env=model.environment)  # doctest: +SKIP

Store a solution and restore it:

>>> restored = vl.Solution.decode(solution.encode())  # doctest: +SKIP

Notes
-----
- The model's `evaluate` fills in the objective values and the feasibility.
- `encode` and `decode` serialize and restore solutions.)";

constexpr auto obj_values = R"(Get the objective values of the single samples as a ndarray. A value will be
None if the sample hasn't yet been evaluated.)";

constexpr auto raw_energies = R"(Get the raw energy values of the single samples as returned by the solver /
algorithm. Will be None if the solver / algorithm did not provide a value.)";

constexpr auto filter = R"(Get a new solution with the samples that satisfy a condition.

Parameters
----------
f : Callable[[ResultView], bool]
    Sees each result as it was when the filtering began.

Raises
------
ComputationError
    If `f` raises or returns something other than a bool.)";

constexpr auto filter_feasible = R"(Get a new solution with the feasible samples.

Raises
------
ComputationError
    If the solution has not been evaluated.)";

constexpr auto add_var = R"(Append a column with the values of one variable, one for each sample.

Parameters
----------
var : Variable | str
    A variable, whose own type the column takes, or a name.
data : list[float]
    The values. A column that is not Real takes the integer within 1e-6 of a value,
    if there is one, and else the value cut toward zero.
vtype : Vtype, optional
    The type of a column named by `var`. Default is Binary.

Raises
------
SampleColCreationError
    If `var` was removed from its environment, a value does not fit the column, or
    `data` has not one value for each sample.)";

constexpr auto add_vars = R"(Append a column with the values of each variable, as `add_var` does.

Parameters
----------
variables : list[Variable | str]
    Variables, whose own types their columns take, or names.
data : list[list[float]]
    The values of each variable. A column that is not Real takes the integer within 1e-6
    of a value, if there is one, and else the value cut toward zero.
vtypes : list[Vtype | None], optional
    The type of each column named by a name. Default is Binary.

Raises
------
SampleColCreationError
    If a column cannot be made as for `add_var`, or `variables` or `vtypes` is shorter
    than `data`. Then no column is added.)";

}  // namespace doc

template <auto field>
auto copy_of(const SharedSolution& self) {
    return (*lock_or_panic(self)).*field;
}

Object counts(const SharedSolution& self) { return make_array(copy_of<&Solution::counts>(self)); }
Object variable_names(const SharedSolution& self) {
    return make_list(copy_of<&Solution::variable_names>(self));
}

template <auto field>
Object get_values(const SharedSolution& self) {
    const auto values = copy_of<field>(self);
    return values ? make_array(*values) : Object::none();
}

template <auto field>
void set_values(SharedSolution& self, std::optional<InputArray<double, 1>> input) {
    std::optional<SharedList<double>> values;
    if (input) values = std::move(input->values());
    (*lock_or_panic(self)).*field = std::move(values);
}

void set_runtime(SharedSolution& self, const Timing& timing) { lock_or_panic(self)->timing = timing; }

Samples samples(const SharedSolution& self) { return {self}; }
ResultIterator results(const SharedSolution& self) { return {{self}}; }

ResultView result_at(const SharedSolution& self, const Object& key) {
    return {view_of_sample(self, position_of(integer_key(key)))};
}

std::optional<ResultView> best(const SharedSolution& self) {
    const Solution snapshot = *lock_or_panic(self);
    if (!snapshot.best_sample_idx) return std::nullopt;
    return ResultView{view_of_sample(SharedSolution(snapshot), *snapshot.best_sample_idx)};
}

std::string repr(const SharedSolution& self) { return solution_repr(*lock_or_panic(self)); }

bool solutions_equal(const SharedSolution& self, const SharedSolution& other) {
    return shared_records_equal(self, other, solution_eq);
}

bool call_filter_predicate(const Predicate& predicate, ResultView result) {
    try {
        return extract<bool>(call(predicate.callable, std::move(result)));
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        throw to_py_error(ComputationErr{error.description()}).caused_by(error);
    }
}

/// No lock is held while the predicate runs, so it may read and even change the receiver.
SharedSolution filter(const SharedSolution& self, const Predicate& predicate) {
    const SharedSolution snapshot(*lock_or_panic(self));
    std::vector<bool> keep;
    SampleCursor cursor{snapshot};
    while (const auto view = cursor.next()) keep.push_back(call_filter_predicate(predicate, {*view}));
    return SharedSolution(or_raise(solution_filter_by_mask(*lock_or_panic(snapshot), keep)));
}

SharedSolution filter_feasible(const SharedSolution& self) {
    return SharedSolution(or_raise(solution_filter_feasible(*lock_or_panic(self))));
}

void add_var(const SharedSolution& self, const VariableKey& key, const std::vector<double>& data,
             std::optional<Vtype> vtype) {
    or_raise(solution_add_variable(*lock_or_panic(self), key, data, vtype));
}

/// Every column is made before the first is added, so that a bad one leaves the solution as it was.
void add_vars(const SharedSolution& self, const std::vector<VariableKey>& keys,
              const std::vector<std::vector<double>>& data,
              const std::optional<std::vector<std::optional<Vtype>>>& vtypes) {
    const auto solution = lock_or_panic(self);
    std::vector<NamedColumn> columns;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i >= keys.size()) raise(SampleColCreationErr{concat("no variable given for column ", i)});
        if (vtypes && i >= vtypes->size())
            raise(SampleColCreationErr{concat("no type given for column ", i)});
        const std::optional<Vtype> vtype = vtypes ? (*vtypes)[i] : std::nullopt;
        const std::size_t position = solution->variable_names.size() + i;
        columns.push_back(or_raise(new_solution_column(*solution, keys[i], data[i], vtype, position)));
    }
    for (NamedColumn& column : columns) append_solution_column(*solution, std::move(column));
}

void remove_var(const SharedSolution& self, const VariableKey& key) {
    solution_remove_variables(*lock_or_panic(self), {&key, 1});
}

void remove_vars(const SharedSolution& self, const std::vector<VariableKey>& keys) {
    solution_remove_variables(*lock_or_panic(self), keys);
}

}  // namespace

ClassSpec describe_class(Type<SharedSolution>) {
    const Members members{
        property<samples>("samples", "Get a view into the samples of the solution."),
        property<results>("results", "Get an iterator over the single results of the solution."),
        property<counts>("counts", "Return how often each sample occurred in the solution."),
        property<get_values<&Solution::obj_values>, set_values<&Solution::obj_values>, "input">(
            "obj_values", doc::obj_values),
        property<get_values<&Solution::raw_energies>, set_values<&Solution::raw_energies>, "input">(
            "raw_energies", doc::raw_energies),
        property<copy_of<&Solution::timing>, set_runtime, "timing">("runtime",
                                                                    "Get the solver / algorithm runtime."),
        property<copy_of<&Solution::sense>>("sense", "Get the optimization sense."),
        property<copy_of<&Solution::best_sample_idx>>(
            "best_sample_idx", "Get the index of the sample with the best objective value."),
        property<variable_names>("variable_names", "Get the names of all variables in the solution."),
        method<best, "best($self)">("Get the best result."),
        method<filter, "filter($self, f)">(doc::filter),
        method<filter_feasible, "filter_feasible($self)">(doc::filter_feasible),
        method<add_var, "add_var($self, var, data, vtype=None)">(doc::add_var),
        method<add_vars, "add_vars($self, variables, data, vtypes=None)">(doc::add_vars),
        method<remove_var, "remove_var($self, var)">(),
        method<remove_vars, "remove_vars($self, variables)">(),
        slot::len<copy_of<&Solution::n_samples>>(),
        slot::getitem<result_at, "item">(),
        slot::iter<results>(),
        slot::repr<repr>(),
        slot::comparison<solutions_equal>(),
    };
    return {.name = "Solution",
            .doc = doc::solution,
            .members = members + solution_builders() + solution_statistics() + solution_printing() +
                       solution_blobs()};
}

}  // namespace velmora::py

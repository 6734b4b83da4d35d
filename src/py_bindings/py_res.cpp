#include "py_bindings/py_res.hpp"

#include "core/solution/result_text.hpp"
#include "core/solution/solution_text.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/binding/numpy.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto result_view = R"(A result view object serves as a view into one row of a solution object.

The class is read-only, as it only serves for looking into a solution's row: a single
sample and this sample's metadata. Most properties of a solution are available in the
singular form: `solution.obj_values`, but `result.obj_value`.

Examples
--------
>>> import velmora as vl
>>> model = vl.Model()
>>> model.objective = 2 * model.add_variable("x")
>>> solution = vl.Solution.from_dict({"x": 1}, model=model)
>>> result = solution[0]
>>> result.obj_value, list(result.sample), result.constraints.tolist(), result.feasible
(2.0, [1], [], True))";

constexpr auto result = R"(A result object can be understood as a solution with only one sample.

It is obtained by calling `model.evaluate_sample` for a single sample. Most properties
of a solution are available in the singular form: `solution.obj_values`, but
`result.obj_value`.

Examples
--------
>>> import velmora as vl
>>> model = vl.Model()
>>> model.objective = 2 * model.add_variable("x")
>>> solution = vl.Solution.from_dict({"x": 1}, env=model.environment)
>>> result = model.evaluate_sample(solution.samples[0])
>>> result.obj_value, list(result.sample), result.constraints.tolist(), result.feasible
(2.0, [1], [], True))";

constexpr auto result_iterator = R"(An iterator over a solution's results.

Examples
--------
>>> import velmora as vl
>>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
>>> for result in solution.results:
...     print(result.sample)
[0, 1]
[1, 1])";

constexpr auto sample = "Get the sample of the result.";

constexpr auto obj_value = R"(Get the objective value of this sample if present. This is the value computed
by the corresponding ZuModel.)";

constexpr auto raw_energy = R"(Get the raw energy returned by the algorithm if present. This value is not
guaranteed to be accurate under consideration of the corresponding ZuModel.)";

constexpr auto constraints = R"(Get this result's feasibility values of all constraints. Note that
`results.constraints[i]` iff. `model.constraints[i]` is feasible for
this result.)";

constexpr auto variable_bounds = "Get this result's feasibility values of all variable bounds.";
constexpr auto feasible = "Return whether all constraint results are feasible for this result.";

}  // namespace doc

Sample view_sample(const ResultView& self) { return {SampleView{self}}; }

std::optional<std::uint64_t> view_count(const ResultView& self) {
    return lock_or_panic(self.solution)->counts.get(self.index);
}

template <auto list>
auto view_entry(const ResultView& self) {
    return entry_of((*lock_or_panic(self.solution)).*list, self.index);
}

template <auto table>
Object view_flags(const ResultView& self) {
    const std::optional<FlagRows> rows = (*lock_or_panic(self.solution)).*table;
    const auto row = entry_of(rows, self.index);
    if (!row) return Object::none();
    return make_array<bool>(row->size(), [&](std::size_t column) { return (*row)[column]; });
}

std::string view_text(const ResultView& self) {
    return sample_text(sample_values(*lock_or_panic(self.solution), self.index));
}

std::string view_debug_text(const ResultView& self) {
    return format_result_view_debug(*lock_or_panic(self.solution), self.index);
}

/// Unlike a solution, a view compares contents even with itself.
bool views_equal(const ResultView& self, const ResultView& other) {
    if (self.index != other.index) return false;
    const Solution solution = *lock_or_panic(self.solution);
    return solution_eq(solution, *lock_or_panic(other.solution));
}

std::optional<ResultView> next_result(ResultIterator& self) {
    auto view = self.next();
    return view ? std::optional(ResultView{*std::move(view)}) : std::nullopt;
}

Sample result_sample(const OwnedResult& self) { return {self.sample}; }
std::string result_text(const OwnedResult& self) { return sample_text(self.sample.actual.items()); }

template <auto flags>
Object result_flags(const OwnedResult& self) {
    return self.*flags ? make_array(*(self.*flags)) : Object::none();
}

}  // namespace

ClassSpec describe_class(Type<ResultView>) {
    const Members members{
        property<view_sample>("sample", doc::sample),
        property<view_count>("counts", "Return how often this result appears in the solution."),
        property<view_entry<&Solution::obj_values>>("obj_value", doc::obj_value),
        property<view_entry<&Solution::raw_energies>>("raw_energy", doc::raw_energy),
        property<view_flags<&Solution::constraints>>("constraints", doc::constraints),
        property<view_flags<&Solution::variable_bounds>>("variable_bounds", doc::variable_bounds),
        property<view_entry<&Solution::feasible>>("feasible", doc::feasible),
        slot::str<view_text>(),
        slot::repr<view_debug_text>(),
        slot::comparison<views_equal>(),
    };
    return {.name = "ResultView", .doc = doc::result_view, .members = members};
}

ClassSpec describe_class(Type<ResultIterator>) {
    return {.name = "ResultIterator",
            .doc = doc::result_iterator,
            .members = {slot::iter_self(), slot::next<next_result>()}};
}

ClassSpec describe_class(Type<OwnedResult>) {
    const Members members{
        property<result_sample>("sample", doc::sample),
        property<&OwnedResult::obj_value>("obj_value", "Get the objective value of the result."),
        property<result_flags<&OwnedResult::constraint_satisfaction>>("constraints", doc::constraints),
        property<result_flags<&OwnedResult::variable_bounds_satisfaction>>("variable_bounds",
                                                                           doc::variable_bounds),
        property<&OwnedResult::feasible>("feasible", doc::feasible),
        slot::str<result_text>(),
        slot::repr<format_owned_result_debug>(),
    };
    return {.name = "Result", .doc = doc::result, .members = members};
}

}  // namespace velmora::py

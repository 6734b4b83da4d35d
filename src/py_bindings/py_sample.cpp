#include "py_bindings/py_sample.hpp"

#include "core/solution/solution_text.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_index.hpp"
#include "py_bindings/py_var.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto sample = R"(A sample object is an assignment of an actual value to each of the models'
variables.

The class is read-only, as it is a helper for looking into a single sample of a
solution. Index it by `Variable`, name or position; `list(sample)` converts it to
`list[int | float]`.

Examples
--------
>>> import velmora as vl
>>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0], [1]])
>>> sample = solution.samples[0]
>>> sample["y"], list(sample)
(1, [0, 1]))";

constexpr auto to_dict = R"(Convert the sample to a dictionary.

Returns
-------
dict
    The keys are the variable names and the values are the variables' assignments.)";

constexpr auto sample_iterator = R"(An iterator over the variable assignments of a solution's sample.

Examples
--------
>>> import velmora as vl
>>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0], [1]])
>>> for value in solution.samples[0]:
...     print(value)
0
1)";

constexpr auto samples = R"(A samples object is simply a set-like object that contains every different sample
of a solution.

The class is read-only, as it is a helper for looking into a solution's different
samples. `samples[i]` is a `Sample`, and `samples[i, j]` the value of its j-th variable.

Examples
--------
>>> import velmora as vl
>>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
>>> print(solution.samples)
{
  [0, 1]: 1,
  [1, 1]: 1,
})";

constexpr auto tolist = R"(Convert the samples into a 2-dimensional list where a row is a single sample and a
column holds all assignments of a single variable.

Returns
-------
list[list[int | float]])";

constexpr auto samples_iterator = R"(An iterator over a solution's samples.

Examples
--------
>>> import velmora as vl
>>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
>>> for sample in solution.samples:
...     print(sample)
[0, 1]
[1, 1])";

}  // namespace doc

Sample construct_sample(const std::vector<std::int32_t>& assignments, const std::vector<VarRef>& vars) {
    return {or_raise(new_sample(assignments, vars))};
}

[[noreturn]] void raise_unknown_name(std::string_view name) {
    throw PyError(PyExc_ValueError, concat("unknown variable name: '", name, '\''));
}

/// A live variable is looked up by its name, as its name would be.
SampleValue value_of_variable(const SampleSource& source, const VarRef& variable) {
    const auto position = sample_variable_position(source, require_unreplaced(variable));
    if (!position) {
        if (const auto live = try_variable(variable)) raise_unknown_name(live->name);
    }
    const auto value = position ? sample_value_at(source, *position) : std::nullopt;
    if (!value) throw out_of_bounds_error(concat("VarId(", variable.id, ')'));
    return *value;
}

std::uint64_t position_of_key(const SampleSource& source, const Object& key) {
    if (!PyUnicode_Check(key.get())) return position_of(integer_key(key));
    const std::string_view name = str_view(key);
    const auto position = sample_name_position(source, name);
    if (!position) raise_unknown_name(name);
    return *position;
}

SampleValue sample_item(const Sample& self, const Object& key) {
    if (is_instance<VarRef>(key)) return value_of_variable(self.source, *Ref<VarRef>(key));
    const std::uint64_t position = position_of_key(self.source, key);
    const auto value = sample_value_at(self.source, position);
    if (!value) throw out_of_bounds_error(concat(position));
    return *value;
}

Object to_dict(const Sample& self) {
    const SampleOwned sample = owned_sample(self.source);
    Object dict = make_dict();
    for (std::size_t i = 0; i < std::min(sample.variable_names.size(), sample.actual.size()); ++i) {
        dict.set_item(make_str(sample.variable_names[i]), to_python(sample.actual[i]));
    }
    return dict;
}

std::size_t variable_count(const Sample& self) { return sample_length(self.source); }
std::string text_of_sample(const Sample& self) {
    return sample_text(owned_sample(self.source).actual.items());
}
SampleIterator iterate_sample(const Sample& self) { return {self.source}; }

std::optional<SampleValue> next_value(SampleIterator& self) {
    return sample_value_at(self.source, self.position++);
}

SampleValue cell_at(const SharedSolution& solution, const Object& pair) {
    const std::int64_t first = integer_key(Object::borrow(PyTuple_GET_ITEM(pair.get(), 0)));
    const std::int64_t second = integer_key(Object::borrow(PyTuple_GET_ITEM(pair.get(), 1)));
    const std::uint64_t sample = position_of(first);
    const std::uint64_t column = position_of(second);
    const auto value = sample_cell(*lock_or_panic(solution), sample, column);
    if (!value) throw out_of_bounds_error(concat('(', sample, ", ", column, ')'));
    return *value;
}

std::variant<Sample, SampleValue> samples_item(const Samples& self, const Object& key) {
    if (PyTuple_Check(key.get()) && PyTuple_GET_SIZE(key.get()) == 2) return cell_at(self.solution, key);
    return Sample{view_of_sample(self.solution, position_of(integer_key(key)))};
}

Object tolist(const Samples& self) {
    const Solution solution = *lock_or_panic(self.solution);
    return make_list(std::views::iota(std::uint64_t{0}, solution.n_samples),
                     [&](std::uint64_t sample) { return sample_values(solution, sample); });
}

std::size_t sample_count(const Samples& self) { return lock_or_panic(self.solution)->n_samples; }
std::string text_of_samples(const Samples& self) { return sample_set_text(*lock_or_panic(self.solution)); }
SamplesIterator iterate_samples(const Samples& self) { return {{self.solution}}; }

std::optional<Sample> next_sample(SamplesIterator& self) {
    auto view = self.next();
    return view ? std::optional(Sample{*std::move(view)}) : std::nullopt;
}

}  // namespace

std::optional<SampleView> SampleCursor::next() {
    const std::uint64_t current = index++;
    if (current >= lock_or_panic(solution)->n_samples) return std::nullopt;
    return SampleView{solution, current};
}

SampleView view_of_sample(const SharedSolution& solution, std::uint64_t index) {
    if (index >= lock_or_panic(solution)->n_samples) throw out_of_bounds_error(concat(index));
    return {solution, index};
}

ClassSpec describe_class(Type<Sample>) {
    const Members members{
        constructor<construct_sample, "Sample(assignments, vars)">(),
        method<to_dict, "to_dict($self)">(doc::to_dict),
        slot::getitem<sample_item, "item">(),
        slot::len<variable_count>(),
        slot::iter<iterate_sample>(),
        slot::str<text_of_sample>(),
    };
    return {.name = "Sample", .doc = doc::sample, .members = members};
}

ClassSpec describe_class(Type<SampleIterator>) {
    return {.name = "SampleIterator",
            .doc = doc::sample_iterator,
            .members = {slot::iter_self(), slot::next<next_value>()}};
}

ClassSpec describe_class(Type<Samples>) {
    const Members members{
        method<tolist, "tolist($self)">(doc::tolist),
        slot::getitem<samples_item, "item">(),
        slot::len<sample_count>(),
        slot::iter<iterate_samples>(),
        slot::str<text_of_samples>(),
    };
    return {.name = "Samples", .doc = doc::samples, .members = members};
}

ClassSpec describe_class(Type<SamplesIterator>) {
    return {.name = "SamplesIterator",
            .doc = doc::samples_iterator,
            .members = {slot::iter_self(), slot::next<next_sample>()}};
}

}  // namespace velmora::py

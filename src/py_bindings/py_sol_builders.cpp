#include "py_bindings/py_sol_builders.hpp"

#include "core/evaluation/evaluation.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_index.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_sense.hpp"
#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_timing.hpp"
#include "py_bindings/py_variable_key.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {

template <>
struct Converter<SampleMaps> {
    static SampleMaps from(const Object& object) {
        detail::require_sequence(object);
        SampleMaps maps;
        const Object iterator = object.iter();
        while (const Object dict = iterator.next()) append_sample_map(maps, dict);
        return maps;
    }
};

template <>
struct Converter<Histogram> {
    static Histogram from(const Object& object) {
        Histogram histogram;
        for_each_dict_item(object, [&](const Object& bitstring, const Object& count) {
            histogram.push_back({extract<std::string>(bitstring), extract<std::uint64_t>(count)});
        });
        return histogram;
    }
};

namespace {

namespace doc {

constexpr auto build = R"(Build a `Solution` from typed columns, without an environment or a model.

Take three samples over six variables:

    type      Binary  Binary  Spin  Integer  Real  Binary
    sample 0       1       0    -1        7   0.5       1
    sample 1       0       0     1       -2   1.5       1
    sample 2       1       1     1        0   2.5       0

`component_types` is the first row. The columns go into one list for each type:

    binary_cols = [[1, 0, 1], [0, 0, 1], [1, 1, 0]]
    spin_cols = [[-1, 1, 1]]
    int_cols = [[7, -2, 0]]
    real_cols = [[0.5, 1.5, 2.5]]

Parameters
----------
component_types : list[Vtype]
    The type of each column, in column order.
binary_cols, spin_cols, int_cols : list[list[int]], optional
real_cols : list[list[float]], optional
    The columns of each type, in the order in which `component_types` has them.
raw_energies : list[float], optional
    The energy of each sample, as the algorithm reported it.
timing : Timing, optional
    The runtime of the algorithm.
counts : list[int], optional
    How often each sample occurred. Default is 1 for all samples.

Raises
------
RuntimeError
    If a column has a wrong number of samples, or `counts` a wrong length.)";

constexpr auto from_dict = R"(Create a `Solution` from a dict that maps variables or variable names to their
assigned values.

A given model evaluates the solution at once. Without one, an environment must be
given or active to determine the variable types.

Parameters
----------
data : dict[Variable | str, int | float]
    The sample, with a value for every variable of the environment. A variable that is
    not Real takes the integer within 1e-6 of its value, if there is one, and else the
    value cut toward zero.
env : Environment, optional
    Where the variable types come from.
model : Model, optional
    Gives the environment and the sense, and evaluates the sample.
counts : int, optional
    How often the sample occurred. Default is 1.

Raises
------
NoActiveEnvironmentFoundError
    If no environment or model is given and none is active.
ValueError
    If `model` is given together with `env` or `sense`.
SolutionTranslationError
    The base class of the errors about the sample.
SampleIncorrectLengthError
    If the sample lacks a variable of the environment.
SampleUnexpectedVariableError
    If the sample has a variable that the environment lacks.
SampleIncompatibleVtypeError
    If a value does not fit its variable's type.)";

constexpr auto from_dicts = R"(Create a `Solution` from dicts that map variables or variable names to their
assigned values. Equal dicts become one sample with the sum of their counts.

A given model evaluates the solution at once. Without one, an environment must be
given or active to determine the variable types.

Parameters
----------
data : list[dict[Variable | str, int | float]]
    The samples, each with a value for every variable of the environment. A variable
    that is not Real takes the integer within 1e-6 of its value, if there is one, and
    else the value cut toward zero. Dicts compare by the values given.
env : Environment, optional
    Where the variable types come from.
model : Model, optional
    Gives the environment and the sense, and evaluates the samples.
counts : list[int], optional
    How often each dict occurred. Default is 1 for all.
timing : Timing, optional
    The runtime of the algorithm.
sense : Sense, optional
    The sense of the model that the solution belongs to. Default: Sense.Min

Raises
------
NoActiveEnvironmentFoundError
    If no environment or model is given and none is active.
ValueError
    If `model` is given together with `env` or `sense`, or `counts` has a wrong length.
SolutionTranslationError
    The base class of the errors about a sample.
SampleIncorrectLengthError
    If a sample lacks a variable of the environment.
SampleUnexpectedVariableError
    If a sample has a variable that the environment lacks.
SampleIncompatibleVtypeError
    If a value does not fit its variable's type.)";

constexpr auto from_counts = R"(Create a `Solution` from a dict that maps measured bitstrings to counts.

A given model evaluates the solution at once. Without one, an environment must be
given or active to determine the variable types. Applies to binary or spin models only:
'0' stands for binary 0 and spin +1, '1' for binary 1 and spin -1.

Parameters
----------
data : dict[str, int]
    How often each bitstring was measured.
env : Environment, optional
    Where the variable types come from.
model : Model, optional
    Gives the environment and the sense, and evaluates the samples.
timing : Timing, optional
    The runtime of the algorithm.
sense : Sense, optional
    The sense of the model that the solution belongs to. Default is `Sense.Min`.
bit_order : {"RTL", "LTR"}
    Whether the first variable is the last character ("RTL", the default) or the first.

Raises
------
NoActiveEnvironmentFoundError
    If no environment or model is given and none is active.
ValueError
    If `model` is given together with `env` or `sense`, a variable is neither binary
    nor spin, or a bitstring has a character other than '0' and '1'.
SolutionTranslationError
    The base class of the errors about a sample.
SampleIncorrectLengthError
    If a bitstring's length differs from the number of variables.)";

}  // namespace doc

template <class T>
using OptionalList = std::optional<std::vector<T>>;
template <class T>
using OptionalTable = OptionalList<std::vector<T>>;

template <class T>
std::vector<T> or_empty(OptionalList<T>& list) {
    return list ? *std::move(list) : std::vector<T>();
}

std::optional<FlagRows> packed(const OptionalTable<bool>& table) {
    if (!table) return std::nullopt;
    FlagRows rows;
    for (const auto& row : *table) rows.push_row(row.size(), [&](std::size_t column) { return row[column]; });
    return rows;
}

SharedSolution build(std::vector<Vtype> component_types, OptionalList<std::string> variable_names,
                     OptionalTable<std::uint8_t> binary_cols, OptionalTable<std::int8_t> spin_cols,
                     OptionalTable<std::int64_t> int_cols, OptionalTable<double> real_cols,
                     OptionalList<double> raw_energies, std::optional<Timing> timing,
                     const OptionalList<NonNegative>& counts, std::optional<Sense> sense,
                     OptionalList<double> obj_values, const OptionalTable<bool>& constraints,
                     const OptionalTable<bool>& variable_bounds, OptionalList<bool> feasible) {
    ColumnLayout layout{std::move(component_types), std::move(variable_names), or_empty(binary_cols),
                        or_empty(spin_cols),        or_empty(int_cols),        or_empty(real_cols)};
    if (counts) layout.counts = values_of(*counts);
    Solution solution = or_raise(solution_from_columns(std::move(layout)));
    solution.raw_energies = std::move(raw_energies);
    solution.obj_values = std::move(obj_values);
    solution.constraints = packed(constraints);
    solution.variable_bounds = packed(variable_bounds);
    solution.feasible = std::move(feasible);
    solution.timing = timing;
    solution.sense = sense.value_or(Sense::Min);
    return SharedSolution(std::move(solution));
}

/// The arguments that every builder with an environment takes, and the rules between them.
class BuildContext {
  public:
    BuildContext(std::optional<Environment> env, std::optional<SharedModel> model,
                 std::optional<Timing> timing, std::optional<Sense> sense)
        : env_(std::move(env)), model_(std::move(model)), timing_(timing), sense_(sense) {
        if (model_ && env_) throw PyError(PyExc_ValueError, "either `env` or `model` has to be `None`");
        if (model_ && sense_) throw PyError(PyExc_ValueError, "either `sense` or `model` has to be `None`");
    }

    Environment resolve_environment() const {
        return model_ ? lock_or_panic(*model_)->environment : current_environment(env_);
    }

    /// Adds the timing and the sense, and with a model the evaluation.
    SharedSolution finish(Solution solution) const {
        solution.timing = timing_;
        solution.sense = sense_.value_or(Sense::Min);
        if (!model_) return SharedSolution(std::move(solution));
        const auto model = lock_or_panic(*model_);
        solution.sense = model->sense;
        if (model_marks_replaced_variable(*model)) raise(VariableNotExistingErr{});
        return SharedSolution(or_raise(evaluate_model(*model, std::move(solution))));
    }

  private:
    std::optional<Environment> env_;
    std::optional<SharedModel> model_;
    std::optional<Timing> timing_;
    std::optional<Sense> sense_;
};

SharedSolution from_dicts(const SampleMaps& data, std::optional<Environment> env,
                          std::optional<SharedModel> model, std::optional<Timing> timing,
                          const OptionalList<std::uint64_t>& counts, std::optional<Sense> sense,
                          const OptionalList<double>& energies) {
    const BuildContext context(std::move(env), std::move(model), timing, sense);
    or_raise(check_counts_len(counts, data.size()));
    return context.finish(
        or_raise(solution_from_dicts(data, context.resolve_environment(), counts, energies)));
}

SharedSolution from_dict(const SampleDict& data, std::optional<Environment> env,
                         std::optional<SharedModel> model, std::optional<Timing> timing,
                         std::optional<std::uint64_t> count, std::optional<Sense> sense,
                         std::optional<double> energy) {
    return from_dicts(data.maps, std::move(env), std::move(model), timing, std::vector{count.value_or(1)},
                      sense, energy ? std::optional(std::vector{*energy}) : std::nullopt);
}

SharedSolution from_counts(const Histogram& data, std::optional<Environment> env,
                           std::optional<SharedModel> model, std::optional<Timing> timing,
                           std::optional<Sense> sense, Omittable<std::string_view> bit_order,
                           OptionalList<double> energies, OptionalList<std::string> var_order) {
    const BuildContext context(std::move(env), std::move(model), timing, sense);
    Solution solution = or_raise(solution_from_counts(data, context.resolve_environment(),
                                                      bit_order.value_or("RTL"), std::move(var_order)));
    solution.raw_energies = std::move(energies);
    return context.finish(std::move(solution));
}

bool is_same_key(const Object& object, const VariableKey& key) {
    if (const auto* name = std::get_if<std::string>(&key)) {
        return PyUnicode_Check(object.get()) && str_view(object) == *name;
    }
    return is_instance<VarRef>(object) && *Ref<VarRef>(object) == std::get<VarRef>(key);
}

VariableKey extract_live_key(const Object& object) {
    VariableKey key = extract<VariableKey>(object);
    if (const auto* variable = std::get_if<VarRef>(&key)) require_live(*variable);
    return key;
}

}  // namespace

void append_sample_map(SampleMaps& maps, const Object& dict) {
    // Dictionaries mostly list their keys as the one before did, and then they share them.
    std::size_t above = maps.size() < 2 ? 0 : maps.ends[maps.size() - 2];
    const std::size_t first = maps.entries.size();
    for_each_dict_item(dict, [&](const Object& key, const Object& value) {
        const bool is_shared = above < first && is_same_key(key, maps.keys[maps.entries[above].key]);
        if (!is_shared) maps.keys.push_back(extract_live_key(key));
        const std::size_t key_index = is_shared ? maps.entries[above].key : maps.keys.size() - 1;
        maps.entries.push_back({key_index, extract<double>(value)});
        ++above;
    });
    maps.ends.push_back(maps.entries.size());
}

Members solution_builders() {
    return {
        static_method<
            build,
            "_build(component_types, variable_names=None, binary_cols=None, spin_cols=None, "
            "int_cols=None, real_cols=None, raw_energies=None, timing=None, counts=None, sense=None, "
            "obj_values=None, constraints=None, variable_bounds=None, feasible=None)">(doc::build),
        static_method<from_dict,
                      "from_dict(data, env=None, model=None, timing=None, counts=None, sense=None, "
                      "energy=None)">(doc::from_dict),
        static_method<from_dicts,
                      "from_dicts(data, env=None, model=None, timing=None, counts=None, sense=None, "
                      "energies=None)">(doc::from_dicts),
        static_method<from_counts,
                      "from_counts(data, env=None, model=None, timing=None, sense=None, bit_order=..., "
                      "energies=None, var_order=None)">(doc::from_counts),
    };
}

}  // namespace velmora::py

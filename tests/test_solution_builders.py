"""Solutions from typed columns, sample dictionaries and bitstring counts."""

import math
from collections import Counter

import numpy as np
import pytest
from hypothesis import given
from hypothesis import strategies as st

from velmora import Environment, Model, Sense, Solution, Timer, Variable, Vtype
from velmora._core import errors

B, S, I, R = Vtype.Binary, Vtype.Spin, Vtype.Integer, Vtype.Real  # noqa: E741
GHOST = getattr(Vtype, "__Ghost")


def environment(**vtypes):
    env = Environment()
    for name, vtype in vtypes.items():
        Variable(name, env=env, vtype=vtype)
    return env


def test_columns_are_taken_in_order_for_each_type():
    solution = Solution._build(
        [B, S, B, R, I],
        binary_cols=[[0, 255], (1, 1), [9]],
        spin_cols=[np.array([-128, 0])],
        int_cols=[[-(2**63), 2**63 - 1]],
        real_cols=[[0.5, 2]],
    )
    assert solution.variable_names == ["b0", "s0", "b1", "r0", "i0"]
    assert solution.samples.tolist() == [[0, -128, 1, 0.5, -(2**63)], [255, 0, 1, 2.0, 2**63 - 1]]
    assert solution.counts.tolist() == [1, 1]
    assert solution.sense == Sense.Min
    assert len(Solution._build([])) == 0
    assert Solution._build([B, GHOST, B], binary_cols=[[], []]).variable_names == ["b0", "b1"]


@pytest.mark.parametrize(
    ("arguments", "error", "message"),
    [
        ({"variable_names": ["x"]}, RuntimeError, "do not match, is: '1', actual: '2'$"),
        ({"binary_cols": [[0, 1], [1]]}, RuntimeError, "^The number of samples does not match for column 1$"),
        ({"binary_cols": None}, RuntimeError, "^The number of samples does not match for column 0$"),
        ({"component_types": [B, GHOST]}, RuntimeError, "column 1$"),
        ({"counts": [5]}, RuntimeError, r"^counts does not match the number of samples given\.$"),
        ({"counts": [1, -1]}, ValueError, "^Expected a non-negative number, received: -1$"),
        ({"counts": [1, 2**64]}, OverflowError, None),
        ({"counts": [1, 1.0]}, TypeError, "^argument 'counts': "),
        ({"binary_cols": [[0, 256], [0, 0]]}, OverflowError, None),
        ({"feasible": [1, 0]}, TypeError, "^argument 'feasible': "),
        ({"variable_names": "xy"}, TypeError, "^argument 'variable_names': "),
    ],
)
def test_bad_columns_are_refused(arguments, error, message):
    with pytest.raises(error, match=message) as raised:
        Solution._build(**{"component_types": [B, B], "binary_cols": [[0, 1], [1, 1]], **arguments})
    assert raised.type is error


def test_a_dictionary_is_matched_by_name_and_the_later_value_holds():
    env = environment(x=B, y=I)
    foreign_x = environment(other=B, x=R).get_variable("x")
    timing = Timer.start().stop()
    solution = Solution.from_dict(
        {"y": 7, "x": 0, foreign_x: 1}, env=env, timing=timing, counts=4, sense=Sense.Max, energy=-1.5
    )
    assert solution.variable_names == ["x", "y"]
    assert solution.samples.tolist() == [[1, 7]]
    assert (solution.counts.tolist(), solution.raw_energies.tolist()) == ([4], [-1.5])
    assert (solution.runtime, solution.sense, solution.obj_values) == (timing, Sense.Max, None)


@pytest.mark.parametrize(
    ("vtype", "stored", "refused"),
    [
        (B, {255.9: 255, -0.9: 0, 2: 2}, [256, -1, math.nan]),
        (S, {-128.9: -128, 127.9: 127, 0: 0}, [-129, 128, math.nan]),
        (I, {-3.7: -3, -(2.0**63): -(2**63)}, [2.0**63, -math.inf, math.nan]),
        (R, {math.inf: math.inf, 0.1: 0.1}, []),
    ],
)
def test_columns_check_width_not_domain(vtype, stored, refused):
    env = environment(x=vtype)
    for given_value, value in stored.items():
        cell = Solution.from_dict({"x": given_value}, env=env).samples[0, 0]
        assert (cell, type(cell)) == (value, type(value))
    for value in refused:
        with pytest.raises(errors.SampleIncompatibleVtypeError):
            Solution.from_dict({"x": value}, env=env)


@given(
    st.lists(st.tuples(st.integers(0, 1), st.integers(-1, 1), st.integers(0, 9), st.booleans()), min_size=1)
)
def test_equal_dictionaries_merge_into_the_first(rows):
    env = environment(x=B, y=I)
    x = env.get_variable("x")
    data = [{"y": b, x: a} if swapped else {"x": a, "y": b} for a, b, _, swapped in rows]
    solution = Solution.from_dicts(data, env=env, counts=[row[2] for row in rows], energies=range(len(rows)))

    totals = Counter()
    for a, b, count, _ in rows:
        totals[a, b] += count
    assert [tuple(sample) for sample in solution.samples] == list(totals)
    assert solution.counts.tolist() == list(totals.values())
    assert solution.raw_energies.tolist() == [[row[:2] for row in rows].index(key) for key in totals]


@pytest.mark.parametrize(
    ("vtype", "values", "counts"),
    [(R, [0.0, -0.0], [2]), (R, [math.nan, 1, math.nan, 1], [1, 2, 1]), (B, [0.3, 0.4], [1, 1])],
)
def test_dictionaries_compare_as_the_floats_given(vtype, values, counts):
    solution = Solution.from_dicts([{"x": value} for value in values], env=environment(x=vtype))
    assert solution.counts.tolist() == counts


def test_dictionaries_without_variables_are_one_sample():
    with Environment():
        assert Solution.from_dicts([{}, {}]).counts.tolist() == [2]


ZEROS, ONES = {"x": 0, "y": 0}, {"x": 1, "y": 1}


@pytest.mark.parametrize(
    ("data", "arguments", "error", "message"),
    [
        ([{"x": 1, "r": 0, "q": 0}], {}, errors.SampleUnexpectedVariableError, "in sample: 'r'$"),
        ([ZEROS, {"x": 1}], {}, errors.SampleIncorrectLengthError, "^sample length is different"),
        ([{"x": 256, "y": 0}, {}], {}, errors.SampleIncompatibleVtypeError, None),
        ([], {}, RuntimeError, r"^empty data passed\.$"),
        ([], {"counts": [1]}, ValueError, "counts do not match: num samples is '0', num counts is '1'$"),
        ([ZEROS, ONES], {"energies": [1]}, ValueError, "num samples is '2', num energies is '1'$"),
        ([ZEROS, ZEROS], {"counts": [2**63, 2**63]}, OverflowError, None),
        ([ZEROS], {"counts": [-1]}, OverflowError, None),
        ([], {"env": None}, errors.NoActiveEnvironmentFoundError, None),
        ([{1: 0}], {}, TypeError, "^argument 'data': keys have to be 'str' or 'Variable'$"),
        ([{"x": None}], {}, TypeError, "^argument 'data': "),
        ([[0, 1]], {}, TypeError, "^argument 'data': "),
        ("ab", {}, TypeError, "^argument 'data': "),
    ],
)
def test_bad_dictionaries_are_refused(data, arguments, error, message):
    with pytest.raises(error, match=message) as raised:
        Solution.from_dicts(data, **{"env": environment(x=B, y=B), **arguments})
    assert raised.type is error


def test_a_variable_given_twice_does_not_stand_in_for_a_missing_one():
    env = environment(x=B, y=B)
    with pytest.raises(errors.SampleIncorrectLengthError):
        Solution.from_dict({"x": 1, env.get_variable("x"): 1}, env=env)


def test_a_value_that_empties_its_dictionary_does_no_harm():
    class Emptying:
        def __float__(self):
            data.clear()
            return 1.0

    data = {"x": Emptying(), "y": 0}
    with pytest.raises((RuntimeError, errors.SampleIncorrectLengthError)):
        Solution.from_dict(data, env=environment(x=B, y=B))


def test_a_removed_variable_is_no_key_and_gets_no_column():
    model = Model()
    x, y = model.add_variable("x"), model.add_variable("y")
    data = {x: 0, y: 1}
    model.substitute(x, y)
    with pytest.raises(errors.VariableNotExistingError):
        Solution.from_dict(data, env=model.environment)
    assert Solution.from_dict({y: 1}, env=model.environment).variable_names == ["y"]
    assert Solution.from_counts({"1": 1}, env=model.environment).variable_names == ["y"]


@pytest.mark.parametrize(
    ("arguments", "names", "rows"),
    [
        ({}, ["x", "s"], [[1, 1], [1, -1]]),
        ({"bit_order": "LTR"}, ["x", "s"], [[0, -1], [1, -1]]),
        ({"var_order": ["s", "x"]}, ["s", "x"], [[-1, 0], [-1, 1]]),
        ({"var_order": ["x", "x"]}, ["x", "x"], [[1, 0], [1, 1]]),
    ],
)
def test_bitstrings_follow_the_bit_order(arguments, names, rows):
    solution = Solution.from_counts({"01": 3, "11": 2}, env=environment(x=B, s=S), energies=[7], **arguments)
    assert (solution.variable_names, solution.samples.tolist()) == (names, rows)
    assert (solution.counts.tolist(), solution.raw_energies.tolist()) == ([3, 2], [7])


@pytest.mark.parametrize("size", [0, 700])
def test_a_histogram_of_any_size_keeps_its_order(size):
    env = environment(**{f"x{bit}": B for bit in range(10)})
    solution = Solution.from_counts({f"{n:010b}": n for n in range(size)}, env=env)
    assert solution.samples.tolist() == [[n >> bit & 1 for bit in range(10)] for n in range(size)]
    assert solution.counts.tolist() == list(range(size))


@pytest.mark.parametrize(
    ("data", "arguments", "error", "message"),
    [
        ({"010": 1}, {}, errors.SampleIncorrectLengthError, None),
        ({"02": 1, "0": 1}, {}, ValueError, r"^unexpected char in bitstring\.$"),
        ({"é": 1}, {}, ValueError, r"^unexpected char in bitstring\.$"),
        ({}, {"bit_order": "rtl"}, ValueError, r"^`bit_order` must be 'RTL' or 'LTR'\.$"),
        (
            {},
            {"bit_order": "rtl", "var_order": None},
            ValueError,
            "^environment contains non-binary or non-spin",
        ),
        ({}, {"var_order": ["x", "q"]}, errors.SampleUnexpectedVariableError, "'q'$"),
        ({}, {"bit_order": None}, TypeError, "^argument 'bit_order': "),
        ({"01": -1}, {}, OverflowError, None),
        ({1: 1}, {}, TypeError, "^argument 'data': "),
    ],
)
def test_bad_histograms_are_refused(data, arguments, error, message):
    env = environment(x=B, y=S, z=I)
    with pytest.raises(error, match=message):
        Solution.from_counts(data, **{"env": env, "var_order": ["x", "y"], **arguments})
    assert env.get_variable("x").name == "x"


@pytest.mark.parametrize(
    ("build", "data"),
    [
        (Solution.from_dict, {"x": 1, "y": 0}),
        (Solution.from_dicts, [{"x": 1, "y": 0}]),
        (Solution.from_counts, {"01": 1}),
    ],
)
def test_a_model_gives_the_environment_and_the_sense_and_evaluates(build, data):
    model = Model(sense=Sense.Max)
    x, y = model.add_variable("x"), model.add_variable("y")
    model.objective = 3 * x + 5 * y
    model.add_constraint(x + y <= 1)

    solution = build(data, model=model)
    assert (solution.sense, solution.obj_values.tolist(), solution.best_sample_idx) == (Sense.Max, [3], 0)
    assert solution[0].constraints.tolist() == [True]
    with pytest.raises(ValueError, match=r"^either `env` or `model` has to be `None`$"):
        build(data, model=model, env=model.environment, sense=Sense.Max)
    with pytest.raises(ValueError, match=r"^either `sense` or `model` has to be `None`$"):
        build(data, model=model, sense=Sense.Max)


@pytest.mark.parametrize(
    ("sense", "values", "best", "best_after_filter"),
    [
        (Sense.Max, [3, 5, 5, 99], 2, 1),
        (Sense.Min, [3, 1, 1, -99], 1, 1),
        (Sense.Min, [99, -99], None, None),
    ],
)
def test_evaluation_and_filtering_break_ties_by_their_own_rules(sense, values, best, best_after_filter):
    model = Model(sense=sense)
    value = model.add_variable("value", vtype=R, lower=-9, upper=9)
    model.add_variable("row", vtype=I)
    model.objective = 1 * value
    solution = Solution.from_dicts([{"value": v, "row": row} for row, v in enumerate(values)], model=model)
    assert solution.best_sample_idx == best
    assert solution.filter_feasible().best_sample_idx == best_after_filter


def test_a_model_needs_every_variable_in_var_order_but_in_any_order():
    model = Model()
    model.objective = 3 * model.add_variable("x") + 5 * model.add_variable("y")
    assert Solution.from_counts({"01": 1}, model=model, var_order=["y", "x"]).obj_values.tolist() == [5]
    with pytest.raises(errors.EvaluationError, match=r"present in model: 'y'$"):
        Solution.from_counts({"1": 1}, model=model, var_order=["x"])

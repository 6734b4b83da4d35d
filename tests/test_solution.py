"""A finished solution: its fields, comparison, filtering and variables."""

import math

import numpy as np
import pytest

from velmora import Environment, Model, Sense, Solution, Timer, Variable, Vtype
from velmora._core import errors

T, F = True, False
FIELDS = {
    "component_types": [Vtype.Binary, Vtype.Real],
    "variable_names": ["x", "r"],
    "binary_cols": [[0, 1, 1]],
    "real_cols": [[0.5, 2.0, -1.0]],
    "counts": [4, 5, 6],
    "raw_energies": [1.0, 2.5, 3.0],
    "obj_values": [0.0, 7.0, 5.0],
    "constraints": [[F, T], [], [T]],
    "variable_bounds": [[T, T], [T, T], [T, F]],
    "feasible": [F, T, T],
}


def build(**changes):
    return Solution._build(**{**FIELDS, **changes})


def test_repr_lists_every_field():
    assert repr(build(sense=Sense.Max)) == (
        "Solution(samples=[[0, 0.5], [1, 2.0], [1, -1.0]], obj_values=[0, 7, 5], raw_energies=[1, 2.5, 3], "
        "counts=[4, 5, 6], constraints=[[False, True], [], [True]], "
        "variable_bounds=[[True, True], [True, True], [True, False]], feasible=[False, True, True], "
        "best_sample_idx=None, runtime=None, n_samples=3, variable_names=[x, r], sense=Maximize)"
    )
    timing = Timer.start().stop()
    assert repr(Solution._build([], timing=timing)) == (
        "Solution(samples=[], obj_values=None, raw_energies=None, counts=[], constraints=None, "
        f"variable_bounds=None, feasible=None, best_sample_idx=None, runtime={timing!r}, n_samples=0, "
        "variable_names=[], sense=Minimize)"
    )


def test_counts_are_a_fresh_array():
    solution = build(counts=[4, 5, 2**64 - 1])
    solution.counts[0] = 9
    assert (solution.counts.dtype, solution.counts.tolist()) == (np.uint64, [4, 5, 2**64 - 1])


@pytest.mark.parametrize("field", ["obj_values", "raw_energies"])
def test_value_setters_take_float64_vectors_of_any_length(field):
    solution = build()
    unaligned = np.frombuffer(b"\0" + np.array([8.0, 9.0]).tobytes(), offset=1)
    setattr(solution, field, unaligned)
    for wrong in ([1.0], np.ones(3, np.float32), np.ones((3, 1)), np.ones(3, ">f8")):
        with pytest.raises(TypeError, match=r"^argument 'input': "):
            setattr(solution, field, wrong)
    with pytest.raises(TypeError, match=r"^The given array is not contiguous$"):
        setattr(solution, field, np.ones(6)[::2])
    with pytest.raises(AttributeError, match=r"^can't delete attribute$"):
        delattr(solution, field)
    assert getattr(solution, field).tolist() == [8, 9]
    setattr(solution, field, None)
    assert getattr(solution, field) is None


def test_the_runtime_is_copied_in_and_out():
    solution, timing = build(), Timer.start().stop()
    solution.runtime = timing
    timing.qpu = 1
    solution.runtime.qpu = 2
    assert (solution.runtime.start, solution.runtime.qpu) == (timing.start, None)
    with pytest.raises(TypeError, match=r"^argument 'timing': "):
        solution.runtime = None


@pytest.mark.parametrize(
    "change",
    [
        {"binary_cols": [[0, 1, 0]]},
        {"component_types": [Vtype.Spin, Vtype.Real], "spin_cols": [[0, 1, 1]]},
        {"variable_names": ["r", "x"]},
        {"counts": None},
        {"raw_energies": None},
        {"obj_values": [0.0, 7.0]},
        {"constraints": [[F, T], [T], []]},
        {"variable_bounds": None},
        {"feasible": [T, T, T]},
        {"timing": Timer.start().stop()},
    ],
    ids=lambda change: next(iter(change)),
)
def test_every_field_takes_part_in_equality(change):
    assert build(**change) == build(**change)
    assert build(**change) != build()


def test_equality_ignores_the_sense_and_compares_floats_as_floats():
    assert build(sense=Sense.Max) == build(obj_values=[-0.0, 7, 5]) != 3
    with_nan = build(obj_values=[math.nan])
    assert with_nan == with_nan
    assert with_nan != build(obj_values=[math.nan])
    assert with_nan[0] != with_nan[0]


def test_filter_narrows_every_list_as_far_as_it_goes():
    timing = Timer.start().stop()
    solution = build(raw_energies=[1.0, 2.5], timing=timing)
    kept = solution.filter(lambda result: np.bool_(result.counts != 5))
    assert repr(kept) == (
        "Solution(samples=[[0, 0.5], [1, -1.0]], obj_values=[0, 5], raw_energies=[1], counts=[4, 6], "
        "constraints=[[False, True], [True]], variable_bounds=[[True, True], [True, False]], "
        f"feasible=[False, True], best_sample_idx=1, runtime={timing!r}, n_samples=2, variable_names=[x, r], "
        "sense=Minimize)"
    )
    assert solution == build(raw_energies=[1.0, 2.5], timing=timing)
    nothing = solution.filter(lambda _: False)
    assert (len(nothing), nothing.obj_values.tolist(), nothing.best()) == (0, [], None)


@pytest.mark.parametrize(
    ("sense", "values", "best"),
    [
        (Sense.Min, [0, 7, 5], 1),
        (Sense.Max, [9, 7, 7], 0),
        (Sense.Min, [0, math.nan, 5], 0),
        (Sense.Min, None, None),
    ],
)
def test_filter_feasible_chooses_the_best_sample_anew(sense, values, best):
    kept = build(sense=sense, obj_values=values).filter_feasible()
    assert (kept.counts.tolist(), kept.best_sample_idx) == ([5, 6], best)


def test_a_predicate_may_read_and_change_the_solution_being_filtered():
    solution = build()

    def predicate(result):
        solution.remove_var("x")
        return len(solution) == 3 and result.obj_value > result.sample["x"]

    assert solution.filter(predicate).samples.tolist() == [[1, 2.0], [1, -1.0]]
    assert solution.variable_names == ["r"]


def test_a_failing_predicate_ends_the_filter():
    seen = []

    def predicate(result):
        seen.append(result.counts)
        return 1 / (result.counts - 5) > 0

    with pytest.raises(errors.ComputationError, match=r"computation: ZeroDivisionError: division by zero$"):
        build().filter(predicate)
    assert seen == [4, 5]
    with pytest.raises(
        errors.ComputationError, match="computation: TypeError: 'int' object cannot be converted"
    ):
        build().filter(lambda _: 1)
    with pytest.raises(TypeError, match=r"^argument 'f': Filter must be callable$"):
        build().filter(None)


@pytest.mark.parametrize(
    ("feasible", "message"),
    [(None, "no feasible information on solution, evalaute first"), ([T], "provide mask with correct len")],
)
def test_filter_feasible_needs_one_flag_for_each_sample(feasible, message):
    solution = build(feasible=feasible)
    with pytest.raises(errors.ComputationError, match=message):
        solution.filter_feasible()
    assert len(solution) == 3


def test_added_variables_take_their_own_type_and_names_the_given_one():
    solution = build()
    sample = solution.samples[0]
    assert sample["x"] == 0
    integer = Variable("i", env=Environment(), vtype=Vtype.Integer)
    solution.add_var(integer, np.array([300.5, 0, 0]), Vtype.Real)
    solution.add_vars(["a", "b", "unused"], [[1.5, 0, 0], [1.5, 0, 0]], [Vtype.Real, None])
    assert sample.to_dict() == {"x": 0, "r": 0.5, "i": 300, "a": 1.5, "b": 1}
    assert sample["a"] == 1.5


def test_removing_takes_the_first_column_of_a_name_each_time():
    solution = build()
    solution.add_vars(["x", "x"], [[2, 2, 2], [3, 3, 3]])
    assert solution.samples[0]["x"] == 0
    solution.remove_vars(["x", "unknown", Variable("x", env=Environment())])
    assert (solution.variable_names, list(solution.samples[0])) == (["r", "x"], [0.5, 3])
    assert solution.samples[0]["x"] == 3


@pytest.mark.parametrize(
    ("names", "second_column", "vtypes", "message"),
    [
        (["a", "b"], [0, 0, 256], None, "^error when creating sample column$"),
        (["a", "b"], [0, 0, 0], [None, getattr(Vtype, "__Ghost")], "column for ghost variables"),
        (["a", "b"], [0, 0], None, "3 samples, got 2$"),
        (["a"], [0, 0, 0], None, "no variable"),
        (["a", "b"], [0, 0, 0], [None], "no type"),
    ],
)
def test_add_vars_adds_nothing_when_a_column_is_bad(names, second_column, vtypes, message):
    solution = build()
    with pytest.raises(errors.SampleColCreationError, match=message):
        solution.add_vars(names, [[1, 1, 1], second_column], vtypes)
    assert (solution.variable_names, list(solution.samples[0])) == (["x", "r"], [0, 0.5])


def test_a_removed_variable_can_be_neither_added_nor_removed():
    model, solution = Model(), build()
    x = model.add_variable("x")
    model.substitute(x, model.add_variable("y"))
    with pytest.raises(
        errors.SampleColCreationError, match=r"column: variable does not exists in environment$"
    ):
        solution.add_var(x, [0, 0, 0])
    solution.remove_var(x)
    assert solution == build()

"""The statistics of a solution, checked against NumPy."""

import math

import numpy as np
import pytest

from velmora import Solution, ValueSource, Vtype
from velmora._core import errors

T, F = True, False


def build(counts, **fields):
    return Solution._build([Vtype.Binary], binary_cols=[[0] * len(counts)], counts=counts, **fields)


@pytest.mark.parametrize(("field", "source"), [("obj_values", ()), ("raw_energies", (ValueSource.Raw,))])
def test_statistics_agree_with_numpy(field, source):
    random = np.random.default_rng(1)
    counts, values = random.integers(0, 50, 201), random.normal(0, 3, 201)
    satisfied = random.random((201, 150)) < 0.995
    feasible = satisfied.all(axis=1)
    solution = build(counts, constraints=satisfied, feasible=feasible, **{field: values})

    assert solution.expectation_value(*source) == pytest.approx(np.average(values, weights=counts))
    assert solution.temperature_weighted(0, *source) == solution.expectation_value(*source)
    boltzmann = np.average(values, weights=counts * np.exp(-0.7 * values))
    assert solution.temperature_weighted(0.7, *source) == pytest.approx(boltzmann)
    for alpha, size in [(1e-300, 1), (0.1, 21), (1, 201)]:
        assert solution.cvar(alpha, *source) == pytest.approx(np.sort(values)[:size].mean())
    assert solution.feasibility_ratio() == counts[feasible].sum() / counts.sum()
    assert solution.highest_constraint_violations() == 149 - (counts @ ~satisfied)[::-1].argmax()


@pytest.mark.parametrize("lowest", [-1000, 1000])
def test_weights_out_of_range_are_shifted(lowest):
    solution = build([1, 1, 0], obj_values=[lowest, lowest + 1, -1e6])
    assert solution.temperature_weighted(1) == pytest.approx(lowest + 1 / (1 + math.e), abs=1e-9)
    assert math.isnan(build([1, 1], obj_values=[lowest, math.inf]).temperature_weighted(1))


def test_sums_of_counts_do_not_wrap():
    solution = build([2**63, 2**63, 1], feasible=[T, F, F], constraints=[[F, T], [F, T], [T, F]])
    assert solution.feasibility_ratio() == 0.5
    assert solution.highest_constraint_violations() == 0


def test_statistics_go_as_far_as_their_lists_do():
    solution = build([1, 3], obj_values=[2], raw_energies=[1, 3, -4], feasible=[T])
    assert (solution.expectation_value(), solution.feasibility_ratio()) == (2, 1)
    assert (solution.expectation_value(ValueSource.Raw), solution.cvar(1, ValueSource.Raw)) == (2.5, 0)
    empty = build([], obj_values=[], feasible=[])
    means = [
        empty.expectation_value(),
        empty.temperature_weighted(1),
        empty.cvar(1),
        empty.feasibility_ratio(),
    ]
    assert all(map(math.isnan, means))
    assert build([1, 1, 1], obj_values=[math.nan, 4, 2]).cvar(0.5) == 3


@pytest.mark.parametrize(
    ("rows", "index"),
    [([[F, T], [T, F]], 1), ([[T, T]], 1), ([[], [F]], None), ([], None), ([[T, T], [F, T, F], [T, F]], 0)],
)
def test_the_last_of_the_most_violated_constraints_wins(rows, index):
    assert build([1, 1], constraints=rows).highest_constraint_violations() == index


@pytest.mark.parametrize(
    ("statistic", "arguments", "reason"),
    [
        ("expectation_value", (), "Field 'obj_values' not evaluated."),
        ("cvar", (1, ValueSource.Raw), "Field 'raw_energies' not evaluated."),
        ("temperature_weighted", (-1,), "beta needs to be >= 0, is -1"),
        ("temperature_weighted", (math.inf,), "beta needs to be >= 0, is inf"),
        ("cvar", (0,), "alpha not in (0, 1], is 0"),
        ("cvar", (math.nan,), "alpha not in (0, 1], is NaN"),
        ("feasibility_ratio", (), "feasible is not set."),
        ("highest_constraint_violations", (), "constraints is not set."),
    ],
)
def test_what_cannot_be_computed_is_named(statistic, arguments, reason):
    with pytest.raises(errors.ComputationError) as raised:
        getattr(build([1]), statistic)(*arguments)
    assert str(raised.value) == "Encountered error in computation: " + reason


def test_the_value_source_must_be_a_member():
    assert (int(ValueSource.Obj), repr(ValueSource.Raw)) == (1, "ValueSource.Raw")
    for wrong in (None, 1):
        with pytest.raises(TypeError, match=r"^argument 'value_toggle': "):
            build([1], obj_values=[1]).expectation_value(wrong)

"""Evaluating expressions and models on solutions and samples."""

import itertools
import math
import random

import dimod
import numpy as np
import pytest

import velmora as vl
from velmora import Model, Sample, Sense, Solution, Unbounded, Vtype
from velmora._core import errors

T, F = True, False
INF, NAN = math.inf, math.nan
# Around the sizes of the blocks in which samples are evaluated.
SAMPLE_COUNTS = [1, 2, 3, 9, 16, 17, 32, 70]


def solution_of(vtype=Vtype.Real, sense=None, **columns):
    keyword = {"Binary": "binary", "Spin": "spin", "Integer": "int", "Real": "real"}[vtype.name] + "_cols"
    return Solution._build([vtype] * len(columns), [*columns], sense=sense, **{keyword: [*columns.values()]})


def free_variables(model, names):
    return [model.add_variable(name, Vtype.Real, Unbounded, Unbounded) for name in names]


def keys_of(constraints):
    return [key for key, _ in constraints.items()]


@pytest.mark.parametrize("count", SAMPLE_COUNTS)
@pytest.mark.parametrize(("vtype", "domain"), [(Vtype.Binary, (0, 1)), (Vtype.Spin, (-1, 1))])
def test_values_agree_with_dimod(vtype, domain, count):
    generator = random.Random(count)
    model = Model()
    xs = {name: model.add_variable(name, vtype) for name in "abcdefg"}
    terms = {
        names: generator.randint(-99, 99) / 8
        for degree in range(5)
        for names in itertools.combinations(xs, degree)
    }
    model.objective = vl.quicksum(
        (math.prod((xs[name] for name in names), start=c) for names, c in terms.items()), model.objective
    )
    columns = {name: generator.choices(domain, k=count) for name in generator.sample([*xs], len(xs))}
    solution = solution_of(vtype, **columns)

    peer = dimod.BinaryPolynomial(terms, vtype.name.upper())
    expected = peer.energies((np.transpose([*columns.values()]), [*columns])).tolist()
    assert model.objective.evaluate(solution).tolist() == expected
    assert model.evaluate(solution).obj_values.tolist() == expected
    assert [model.evaluate_sample(sample).obj_value for sample in solution.samples] == expected


@pytest.mark.parametrize("count", SAMPLE_COUNTS)
def test_flags_agree_with_dimod(count):
    """With more constraints and more variables than one word has flags."""
    generator = random.Random(count)
    model, peer = Model(), dimod.ConstrainedQuadraticModel()
    xs = [model.add_variable(f"x{i}", Vtype.Integer, -2, 2 + i % 2) for i in range(70)]
    peer_xs = [dimod.Integer(x.name) for x in xs]
    for i in range(130):
        a, b, c = generator.sample(range(len(xs)), 3)
        for target, v in [(model, xs), (peer, peer_xs)]:
            lhs = v[a] * v[b] - 2 * v[c]
            target.add_constraint([lhs <= 1, lhs >= -1, lhs == 0][i % 3])
    values = np.random.default_rng(count).integers(-3, 4, (count, len(xs)))
    solution = solution_of(Vtype.Integer, **{x.name: values[:, x.id] for x in xs})

    sample_set = dimod.SampleSet.from_samples_cqm((values, solution.variable_names), peer)
    within = (values >= -2) & (values <= [x.bounds.upper for x in xs])
    for view, satisfied, bounds in zip(
        model.evaluate(solution), sample_set.record.is_satisfied, within, strict=True
    ):
        for result in (view, model.evaluate_sample(view.sample)):
            assert np.array_equal(result.constraints, satisfied)
            assert np.array_equal(result.variable_bounds, bounds)
        assert keys_of(model.violated_constraints(view.sample)) == [f"c{i}" for i in np.where(~satisfied)[0]]


def value_in_order(offset, terms, x):
    """`terms` maps ascending indices to coefficients."""
    value = offset
    for factors, c in sorted(terms.items(), key=lambda term: (min(len(term[0]), 3), term[0])):
        if len(factors) == 2:
            value += (c * x[factors[1]]) * x[factors[0]]
        else:
            value += c * math.prod((x[i] for i in factors), start=1.0)
    return value


@pytest.mark.parametrize("count", SAMPLE_COUNTS)
@pytest.mark.parametrize(
    ("vtype", "cells", "last_cell"),
    [(Vtype.Real, (0.1, -2.7, 1 / 3, 1.9), INF), (Vtype.Binary, (0, 1), 1), (Vtype.Binary, (0, 1), 3)],
)
def test_every_sample_keeps_the_order_of_operations_to_the_last_bit(vtype, cells, last_cell, count):
    generator = random.Random(count)
    xs = free_variables(Model(), "abcdefgh")
    keys = [key for d in (1, 2, 3) for key in itertools.combinations_with_replacement(range(len(xs)), d)]
    terms = {key: generator.uniform(-9, 9) for key in generator.sample(keys, 100)}
    expression = vl.quicksum(math.prod((xs[i] for i in key), start=c) for key, c in terms.items()) + 0.1
    rows = [generator.choices(cells, k=len(xs)) for _ in range(count)]
    rows[-1][-1] = last_cell

    values = expression.evaluate(solution_of(vtype, **{x.name: [row[x.id] for row in rows] for x in xs}))
    assert repr(values.tolist()) == repr([value_in_order(0.1, terms, row) for row in rows])


CELLS = {"Binary": (0, 1), "Spin": (-1, 1), "Integer": (-3, 0, 2, 7), "Real": (0.1, -2.7, 1 / 3, 1.9)}
COLUMNS = {"Binary": "binary_cols", "Spin": "spin_cols", "Integer": "int_cols", "Real": "real_cols"}


@pytest.mark.parametrize("count", [1, 31, 32, 33, 64, 65])
@pytest.mark.parametrize(
    "vtypes",
    [
        [Vtype.Binary] * 5,
        [Vtype.Spin] * 5,
        [Vtype.Integer] * 5,
        [Vtype.Real] * 5,
        [Vtype.Binary, Vtype.Spin, Vtype.Integer, Vtype.Real, Vtype.Binary],
    ],
    ids=["binary", "spin", "integer", "real", "mixed"],
)
def test_a_small_model_is_exact_on_every_sample_around_the_blocks(vtypes, count):
    """An objective written as plain Python arithmetic, on columns in another order than the variables."""
    generator = random.Random(count)
    model = Model()
    xs = [model.add_variable(f"x{i}", vtype) for i, vtype in enumerate(vtypes)]
    keys = [key for d in (1, 2, 3, 4) for key in itertools.combinations(range(len(xs)), d)]
    terms = {key: generator.uniform(-9, 9) for key in generator.sample(keys, 20)}
    objective = 0.3
    for key, c in terms.items():
        term = c
        for i in key:
            term = term * xs[i]
        objective = objective + term
    model.objective = objective
    rows = [[generator.choice(CELLS[vtype.name]) for vtype in vtypes] for _ in range(count)]
    expected = [value_in_order(0.3, terms, row) for row in rows]
    # A constraint keeps its constant on the right, so the left side holds the terms alone.
    lhs_values = [value_in_order(0.0, terms, row) for row in rows]
    model.add_constraint(objective - 0.3 == lhs_values[0])

    order = generator.sample(range(len(xs)), len(xs))
    columns = {keyword: [] for keyword in COLUMNS.values()}
    for i in order:
        columns[COLUMNS[vtypes[i].name]].append([row[i] for row in rows])
    solution = Solution._build([vtypes[i] for i in order], [xs[i].name for i in order], **columns)

    evaluated = model.evaluate(solution)
    assert repr(evaluated.obj_values.tolist()) == repr(expected)
    assert repr(model.objective.evaluate(solution).tolist()) == repr(expected)
    assert repr([model.evaluate_sample(sample).obj_value for sample in solution.samples]) == repr(expected)
    assert [result.constraints.tolist() for result in evaluated] == [
        [value == lhs_values[0]] for value in lhs_values
    ]


@pytest.mark.parametrize("copies", [1, 10])
def test_a_zero_factor_skips_no_term(copies):
    x, y = free_variables(Model(), "xy")
    solution = solution_of(Vtype.Binary, x=[0, 1, 1] * copies, y=[1, 0, 1] * copies)
    for expression, values in [
        (INF * x * y, [NAN, NAN, INF]),
        (-(x * y), [-0.0, -0.0, -1.0]),
        (-(-1 * x * y), [0.0, 0.0, 1.0]),
    ]:
        assert repr(expression.evaluate(solution).tolist()) == repr(values * copies)


def test_bits_are_checked_against_constraints_and_bounds():
    model = Model()
    model.add_constraint(model.add_variable("x", Vtype.Integer, 1, 5) + model.add_variable("y") <= 1)
    results = model.evaluate(solution_of(Vtype.Binary, x=[0, 1, 1] * 15, y=[1, 1, 0] * 15))
    flags = [[*result.constraints, *result.variable_bounds] for result in results]
    assert flags == [[T, F, T], [F, T, T], [T, T, T]] * 15


@pytest.mark.parametrize(
    ("vtype", "cell", "value"),
    [(Vtype.Binary, 255, 255), (Vtype.Spin, -128, -128), (Vtype.Integer, 2**53 + 1, 2**53)],
)
def test_a_cell_enters_as_the_nearest_float_whatever_the_type_of_its_variable(vtype, cell, value):
    model = Model()
    model.objective = 1 * model.add_variable("x")
    solution = solution_of(vtype, x=[cell])
    assert (
        model.evaluate(solution)[0].obj_value == model.evaluate_sample(solution.samples[0]).obj_value == value
    )


def test_comparisons_are_exact_and_nan_satisfies_none():
    model = Model()
    (x,) = free_variables(model, "x")
    model.add_variable("low", Vtype.Real, 1, Unbounded)
    model.add_variable("high", Vtype.Real, Unbounded, 1)
    for constraint in (x == 1, x >= 1, x <= 1):
        model.add_constraint(constraint)
    values = [1, math.nextafter(1, 2), math.nextafter(1, 0), INF, -INF, NAN]
    results = model.evaluate(solution_of(x=values, low=values, high=values))
    flags = [[T, T, T], [F, T, F], [F, F, T], [F, T, F], [F, F, T], [F, F, F]]
    assert [result.constraints.tolist() for result in results] == flags
    assert [result.variable_bounds.tolist() for result in results] == [[T, *row[1:]] for row in flags]
    assert [len(model.violated_constraints(result.sample)) for result in results] == [0, 2, 2, 2, 2, 3]


@pytest.mark.parametrize(
    ("sense", "values", "allowed", "best"),
    [
        (Sense.Min, [3, 1, 1], [1, 1, 1], 1),
        (Sense.Max, [3, 5, 5], [1, 1, 1], 2),
        (Sense.Min, [2, 0, 1, 0], [1, -1, 1, 2], 2),
        (Sense.Min, [1, 2], [-1, 2], None),
        (Sense.Min, [NAN, INF], [1, 1], 1),
        (Sense.Max, [NAN, INF], [1, 1], 0),
        (Sense.Min, [], [], None),
    ],
)
def test_the_best_sample_is_feasible_and_follows_the_sense_of_the_solution(sense, values, allowed, best):
    model = Model(sense=Sense.Min if sense == Sense.Max else Sense.Max)
    model.objective = 1 * free_variables(model, "x")[0]
    model.add_constraint(model.add_variable("y", Vtype.Real) <= 1)
    evaluated = model.evaluate(solution_of(sense=sense, x=values, y=allowed))
    assert [result.feasible for result in evaluated] == [y == 1 for y in allowed]
    assert (evaluated.best_sample_idx, evaluated.sense) == (best, sense)


def test_evaluation_fills_a_copy_and_replaces_earlier_results():
    model = Model()
    model.objective = 2 * model.add_variable("x") + 1
    fields = {"raw_energies": [7, 8], "counts": [3, 4], "timing": vl.Timer.start().stop()}
    stale = {"obj_values": [0], "constraints": [[F]], "variable_bounds": [[F]], "feasible": [F]}
    solution = Solution._build([Vtype.Binary], ["x"], [[1, 0]], **fields, **stale)
    before = repr(solution)
    evaluated = model.evaluate(solution)
    fresh = {"obj_values": [3, 1], "constraints": [[], []], "variable_bounds": [[T], [T]], "feasible": [T, T]}
    assert evaluated == Solution._build([Vtype.Binary], ["x"], [[1, 0]], **fields, **fresh).filter_feasible()
    evaluated.remove_var("x")
    assert repr(solution) == before


def test_without_variables_or_samples():
    model = Model()
    model.objective += 4
    assert model.evaluate(Solution.from_dict({}, env=model.environment)).best().obj_value == 4
    assert model.evaluate_sample(Sample([], [])).feasible
    values = model.objective.evaluate(Solution._build([]))
    assert (values.shape, values.dtype) == ((0,), np.float64)


def test_values_are_matched_by_name_and_the_last_of_a_repeated_name_counts():
    model = Model()
    gone, x, y = (model.add_variable(name, Vtype.Integer) for name in ("gone", "x", "y"))
    model.objective = 10 * x + gone
    model.substitute(gone, y)
    result = model.evaluate_sample(Sample([1, -2, 3], [y, x, y]))
    assert (result.obj_value, result.variable_bounds.tolist(), list(result.sample)) == (
        -17,
        [F, T],
        [1, -2, 3],
    )
    solution = solution_of(y=[1], x=[2])
    solution.add_var(y, [3])
    assert model.evaluate(solution).obj_values.tolist() == [23]


def test_violated_constraints_are_copies_under_their_keys_and_ignore_further_variables():
    model = Model()
    x = model.add_variable("x")
    for name, constraint in {"z": x <= 0, "kept": x >= 1, "a": x == 2}.items():
        model.add_constraint(constraint, name)
    violated = model.violated_constraints(solution_of(other=[0], x=[1]).samples[0])
    assert str(violated) == "z: x <= 0\na: x == 2"
    violated.remove("z")
    assert keys_of(model.constraints) == ["z", "kept", "a"]


EXTRA = "{} contains variables not present in model: "
MISSING = "missing variables in solution present in model: "


@pytest.mark.parametrize(
    ("names", "reason"),
    [
        ("xyabb", EXTRA + "'a, b'"),
        ("", MISSING + "'x, y'"),
        ("xx", MISSING + "'y'"),
        ("ax", EXTRA + "'a', and " + MISSING + "'y'"),
    ],
)
def test_names_must_be_those_of_the_environment(names, reason):
    model = Model()
    free_variables(model, "xy")
    solution = Solution.from_dict({}, env=vl.Environment())
    solution.add_vars([*names], [[0]] * len(names))
    for evaluate, argument, word in [
        (model.evaluate, solution, "solution"),
        (model.objective.evaluate, solution, "solution"),
        (model.evaluate_sample, solution.samples[0], "sample"),
    ]:
        with pytest.raises(errors.EvaluationError) as raised:
            evaluate(argument)
        assert str(raised.value) == f"error occurred during {word} evaluation: {reason.format(word)}"
    if "y" not in names:
        with pytest.raises(errors.EvaluationError, match=f"sample evaluation: {MISSING}'(x, )?y'$"):
            model.violated_constraints(solution.samples[0])


@pytest.mark.parametrize("source", ["x + y", "x - x", "x * y", "x * y * z"])
def test_a_term_on_a_removed_variable_is_an_error_that_leaves_everything_usable(source):
    other = Model()
    x, y, z = free_variables(other, "xyz")
    expression = eval(source, {"x": x, "y": y, "z": z})
    model, constrained = Model(env=other.environment), Model(env=other.environment)
    model.objective = expression
    constrained.add_constraint(expression <= 1)
    marked_only = 0 * x + y
    other.substitute(x, y)
    solution = solution_of(y=[1], z=[2])
    for evaluate, argument in [
        (expression.evaluate, solution),
        (model.evaluate, solution),
        (constrained.evaluate, solution),
        (model.evaluate_sample, solution.samples[0]),
        (constrained.violated_constraints, solution.samples[0]),
    ]:
        with pytest.raises(errors.EvaluationError, match="a term holds the removed variable at index 0"):
            evaluate(argument)
    model.objective = marked_only
    assert model.evaluate(solution).obj_values.tolist() == [1]


def test_a_sample_with_too_few_values_fails_where_one_is_read():
    model = Model()
    x, y = model.add_variable("x"), model.add_variable("y")
    model.add_constraint(x <= 0)
    short = Sample([1], [x, y])
    with pytest.raises(errors.EvaluationError, match="no value for variable 'y'"):
        model.evaluate_sample(short)
    assert len(model.violated_constraints(short)) == 1
    model.add_constraint(y <= 0)
    with pytest.raises(errors.EvaluationError, match="no value for variable 'y'"):
        model.violated_constraints(short)

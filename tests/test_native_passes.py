"""The built-in passes, and that whatever is transformed comes back as it was."""

import math
from itertools import product

import numpy as np
import pytest
import sqids
from hypothesis import given, settings
from hypothesis import strategies as st

import velmora as vl
from passes import analysis, if_else, run, small_model, transformation
from velmora import Sense, Vtype, errors
from velmora.transformations import (
    ActionType,
    BinarySpinPass,
    ChangeSensePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
)

TO_SPIN, TO_BINARY = BinarySpinPass(Vtype.Spin, None), BinarySpinPass(Vtype.Binary, None)
DOMAINS = {"Binary": (0, 1), "Spin": (1, -1), "Integer": (-1, 0, 2), "Real": (0.5, 3.0)}


def every_assignment(model, sense=None):
    variables = model.variables()
    rows = product(*(DOMAINS[x.vtype.name] for x in variables))
    data = [dict(zip((x.name for x in variables), row, strict=True)) for row in rows]
    return vl.Solution.from_dicts(data, env=model.environment, sense=sense or model.sense)


def names_and_types(model):
    return [(x.name, x.vtype.name) for x in model.variables()]


def results(solution):
    return [(result.obj_value, list(result.constraints), result.feasible) for result in solution]


def polynomial(terms, xs):
    return sum((c * math.prod(xs[i % len(xs)] for i in factors) for c, factors in terms), 0 * xs[0])


# Small integers keep every sum exact, so that nothing needs a tolerance.
TERMS = st.lists(st.tuples(st.integers(-9, 9), st.lists(st.integers(0, 4), max_size=4)), max_size=8)


@st.composite
def models(draw):
    model = vl.Model(sense=draw(st.sampled_from([Sense.Min, Sense.Max])))
    vtypes = draw(st.lists(st.sampled_from([*DOMAINS, "Binary", "Spin"]), min_size=1, max_size=5))
    removed = model.add_variable("removed")
    xs = [model.add_variable(f"v{i}", getattr(Vtype, name)) for i, name in enumerate(vtypes)]
    if draw(st.booleans()):
        model.substitute(removed, xs[0])
    model.objective = polynomial(draw(TERMS), xs)
    for comparator in draw(st.lists(st.sampled_from(["Le", "Ge", "Eq"]), max_size=3)):
        lhs, rhs = polynomial(draw(TERMS), xs), draw(st.integers(-3, 3))
        model.add_constraint(vl.Constraint(lhs, rhs, getattr(vl.Comparator, comparator)))
    return model


def flip_first_binary(model, cache):
    """Replaces b by 1 - b."""
    for x in model.variables():
        if x.vtype == Vtype.Binary:
            model.substitute(x, 1 - x)
            return model, ActionType.DidTransform, (x.name, names_and_types(model))
    return model, ActionType.DidNothing


def flip_back(solution, cache):
    name, variables = cache["flip"]
    model = vl.Model()
    for each, vtype in variables:
        model.add_variable(each, getattr(Vtype, vtype))
    rows = [sample.to_dict() for sample in solution.samples]
    return vl.Solution.from_dicts(
        [row | {name: 1 - row[name]} for row in rows], env=model.environment, sense=solution.sense
    )


FLIP = transformation("flip", flip_first_binary, flip_back)
LEAVES = [TO_SPIN, TO_BINARY, ChangeSensePass(Sense.Min), ChangeSensePass(Sense.Max), MaxBiasAnalysis(), FLIP]
CONDITIONS = [True, False, lambda cache: cache["choice"] is None, lambda cache: cache["flip"] is None]
PASSES = st.recursive(
    st.sampled_from(LEAVES),
    lambda inner: st.one_of(
        st.builds(Pipeline, st.lists(inner, max_size=3)),
        st.builds(if_else, st.sampled_from(CONDITIONS), *[st.lists(inner, max_size=2)] * 2),
    ),
    max_leaves=6,
)


@settings(max_examples=300, deadline=None)
@given(models(), st.lists(PASSES, min_size=1, max_size=4), st.integers(1, 2))
def test_every_assignment_keeps_its_objective_and_feasibility_there_and_back(model, passes, rounds):
    manager = PassManager(passes * rounds)
    ir = manager.run(model)
    solved = ir.model.evaluate(every_assignment(ir.model))
    back = manager.backwards(solved, ir)

    sign = 1 if ir.model.sense == model.sense else -1
    assert results(back) == [(sign * value, *flags) for value, *flags in results(solved)]
    original = model.evaluate(every_assignment(model))
    assert back.variable_names == original.variable_names
    assert sorted(zip(back.samples.tolist(), results(back), strict=True)) == sorted(
        zip(original.samples.tolist(), results(original), strict=True)
    )
    assert back.sense == model.sense
    if any(original_result.feasible for original_result in original):
        assert back.best().obj_value == original.best().obj_value


@pytest.mark.parametrize("degree", [2, 4])
def test_a_conversion_rounds_like_substituting_one_variable_after_another(degree):
    generator = np.random.default_rng(degree)
    model = vl.Model()
    xs = [model.add_variable(f"v{i}", Vtype.Binary if i % 3 else Vtype.Real) for i in range(8)]
    terms = [(generator.normal(), generator.integers(0, 8, 1 + i % degree)) for i in range(60)]
    model.objective = polynomial(terms, xs) + 0.1
    converted = run(TO_SPIN, model=model).model

    for x in xs:
        if x.vtype == Vtype.Binary:
            model.substitute(x, -0.5 * model.add_variable(f"s_{x.name}", Vtype.Spin) + 0.5)

    def coefficients(expression):
        terms = [((), expression.get_offset()), *(((x,), c) for x, c in expression.linear_items())]
        terms += [((u, v), c) for u, v, c in expression.quadratic_items()] + expression.higher_order_items()
        return {tuple(sorted(x.name for x in factors)): c for factors, c in terms}

    assert coefficients(converted.objective) == coefficients(model.objective)


def test_a_change_of_sense_negates_the_objective_and_is_undone():
    model = small_model()
    assert run(ChangeSensePass(Sense.Min)).execution_log[0].kind == ActionType.DidNothing
    manager = PassManager([ChangeSensePass(Sense.Max)])
    ir = manager.run(model)
    assert (ir.model.sense, repr(ir.cache)) == (Sense.Max, "")

    solved = ir.model.evaluate(every_assignment(ir.model))
    back = manager.backwards(solved, ir)
    assert solved.obj_values.tolist() == [-4, -1, -6, -3]
    assert back.obj_values.tolist() == back.raw_energies.tolist() == [4, 1, 6, 3]
    assert (back.sense, back.best().obj_value, solved.sense) == (Sense.Min, 1, Sense.Max)

    solved.raw_energies = np.arange(4.0)
    assert manager.backwards(solved, ir).raw_energies.tolist() == [0, 1, 2, 3]
    assert manager.backwards(every_assignment(ir.model), ir).raw_energies is None
    assert PassManager().backwards(every_assignment(model, Sense.Max), run()).sense == Sense.Max


@pytest.mark.parametrize(
    ("objective", "text"),
    [
        (lambda x, y, z: 3 * x - 7 * y + 2 * x * y + 10, "7.0"),
        (lambda x, y, z: -2.5e20 * x * y + z, "2.5e20"),
        (lambda x, y, z: -5 * x * y * z + x, "5.0"),
        (lambda x, y, z: math.nan * x - 1e-5 * y + math.nan * z, "1e-5"),
        (lambda x, y, z: -math.inf * x, "inf"),
        (lambda x, y, z: 0 * x + 5, "0.0"),
    ],
)
def test_the_largest_bias_is_that_of_the_objectives_terms(objective, text):
    model = vl.Model()
    xs = [model.add_variable(name) for name in "xyz"]
    model.objective = objective(*xs)
    model.add_constraint(1e30 * xs[0] <= 3)
    bias = run(MaxBiasAnalysis(), model=model).cache.max_bias()
    assert (bias.val, repr(bias)) == (float(text), f"MaxBias(val={text})")


def test_each_new_variable_takes_the_slot_of_its_old_one():
    model = vl.Model()
    a = model.add_variable("a")
    model.add_variable("s_b", Vtype.Integer)
    model.add_variable("b")
    model.add_variable("t", Vtype.Spin)
    model.objective = 2 * a + 3
    ir = run(TO_SPIN, model=model)

    fallback = f"s_b_{sqids.Sqids().encode([2])}"
    converted = ir.model
    converted.add_variable("last")
    expected = [("s_a", "Spin"), ("s_b", "Integer"), (fallback, "Spin"), ("t", "Spin"), ("last", "Binary")]
    assert names_and_types(converted) == expected
    assert converted.objective.get_offset() == 4
    assert [(x.name, c) for x, c in converted.objective.linear_items()] == [("s_a", -1)]
    assert "a" not in converted.environment
    assert all(name in converted.environment for name, _ in expected)

    info = ir.cache.binary_spin_info()
    assert (info.map, info.old_vtype, info.new_vtype) == (
        {"a": "s_a", "b": fallback},
        Vtype.Binary,
        Vtype.Spin,
    )
    assert ir.execution_log[0].kind == ActionType.DidAnalysisTransform


def test_the_cache_shows_the_last_conversion_and_each_is_undone_with_its_own():
    assert run(TO_BINARY).cache.binary_spin_info() is None
    manager = PassManager([BinarySpinPass(Vtype.Spin, "q"), TO_BINARY, TO_BINARY])
    ir = manager.run(small_model())
    assert ir.cache["binary-spin"].map == {"q_a": "x_q_a", "q_b": "x_q_b"}
    assert ir.execution_log[2].kind == ActionType.DidNothing

    # Binary to spin and back again gives each variable its old values.
    solved = ir.model.evaluate(every_assignment(ir.model))
    back = manager.backwards(solved, ir)
    assert (back.variable_names, back.samples.tolist()) == (["a", "b"], solved.samples.tolist())
    assert back.obj_values.tolist() == solved.obj_values.tolist() == [4, 1, 6, 3]


@pytest.mark.parametrize(
    ("vtype", "prefix", "text"),
    [
        (Vtype.Integer, None, "Vtype 'Integer' not supported."),
        (
            Vtype.Spin,
            "1",
            "variable creation failed: Variable names must start with an alphabetic character.",
        ),
        (Vtype.Spin, None, "variable creation failed: variable '{}' already exists"),
    ],
)
def test_a_conversion_that_cannot_be_made_fails_the_run(vtype, prefix, text):
    model = small_model()
    fallback = f"s_a_{sqids.Sqids().encode([0])}"
    for name in ("s_a", fallback):
        model.add_variable(name, Vtype.Real)
    with pytest.raises(errors.CompilationError) as raised:
        run(BinarySpinPass(vtype, prefix), model=model)
    lead = "Compilation Error: Error in transformation pass 'binary-spin': "
    assert str(raised.value) == lead + text.format(fallback)


def test_the_way_back_converts_only_columns_of_the_new_type_and_survives_a_foreign_cache_entry():
    manager = PassManager([TO_SPIN, analysis("binary-spin")])
    ir = manager.run(small_model())
    solution = vl.Solution._build(
        [Vtype.Real, Vtype.Spin], ["s_b", "s_a"], spin_cols=[[1, -1, 1]], real_cols=[[-1.0, 0.5, 1.0]]
    )
    back = manager.backwards(solution, ir)
    assert (back.variable_names, back.samples.tolist()) == (["b", "a"], [[-1.0, 0], [0.5, 1], [1.0, 0]])
    assert solution.variable_names == ["s_b", "s_a"]

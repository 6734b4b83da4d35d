"""The algebra against an independent polynomial, to the last bit and with every hidden zero and mark."""

import math
import operator
import random
import re

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import velmora as vl
from polynomial import Polynomial

VTYPES = ["Binary", "Integer", "Spin", "Binary", "Real", "Spin"]


def terms_of(expression):
    return (
        [((x.id,), c) for x, c in expression.linear_items()]
        + [((u.id, v.id), c) for u, v, c in expression.quadratic_items()]
        + [(tuple(x.id for x in xs), c) for xs, c in expression.higher_order_items()]
    )


def assert_same(expression, expected):
    # Compared as texts, so that NaN equals NaN and -0.0 differs from 0.0.
    assert repr(terms_of(expression)) == repr([(key, c) for key, c in expected.in_order() if c != 0])
    assert repr(expression.get_offset()) == repr(expected.offset)
    assert [x.id for x in expression.variables()] == sorted(expected.marks)
    assert expression.has_quadratic() == expected.has_quadratic
    assert expression.has_higher_order() == bool(expected.of_degree(3))
    assert expression.is_constant() == (not expected.terms and not expected.has_quadratic)
    assert expression.degree() == max(
        (len(k) for k, c in expected.terms.items() if c or len(k) > 1), default=0
    )
    assert len(re.findall(r"^ +[01],$", repr(expression), re.MULTILINE)) == expected.length


def term(indices, coefficient=1.0, vtypes=VTYPES):
    polynomial = Polynomial(vtypes)
    polynomial.add_term(indices, coefficient)
    return polynomial


def with_offset(polynomial, offset):
    result = polynomial.mapped(lambda c: c)
    result.offset = offset
    return result


# A step takes two expressions, a variable and a number: first ours, then the reference (by index).
STEPS = {
    "k * x": (lambda a, b, x, k: k * x, lambda a, b, i, k: term((i,), k)),
    "k - x": (lambda a, b, x, k: k - x, lambda a, b, i, k: with_offset(term((i,), -1.0), k)),
    "x ** 2": (lambda a, b, x, k: x**2, lambda a, b, i, k: term((i, i))),
    "x ** 3": (lambda a, b, x, k: x**3, lambda a, b, i, k: term((i,)).times_variable(i).times_variable(i)),
    "x + a": (lambda a, b, x, k: x + a, lambda a, b, i, k: with_offset(a.plus(term((i,))), a.offset)),
    "x - a": (
        lambda a, b, x, k: x - a,
        lambda a, b, i, k: with_offset(a.scaled(-1).plus(term((i,))), -a.offset),
    ),
    "a - x": (lambda a, b, x, k: a - x, lambda a, b, i, k: with_offset(a.plus(term((i,)), -1.0), a.offset)),
    "a * x": (lambda a, b, x, k: a * x, lambda a, b, i, k: a.times_variable(i)),
    "a + k": (lambda a, b, x, k: a + k, lambda a, b, i, k: with_offset(a, a.offset + k)),
    "k - a": (lambda a, b, x, k: k - a, lambda a, b, i, k: with_offset(a.mapped(operator.neg), k - a.offset)),
    "k * a": (lambda a, b, x, k: k * a, lambda a, b, i, k: a.scaled(k)),
    "-a": (lambda a, b, x, k: -a, lambda a, b, i, k: a.mapped(operator.neg)),
    "a + b": (lambda a, b, x, k: a + b, lambda a, b, i, k: a.plus(b)),
    "a - b": (lambda a, b, x, k: a - b, lambda a, b, i, k: a.plus(b, -1.0)),
    "a * b": (lambda a, b, x, k: a * b, lambda a, b, i, k: a.times(b)),
    "a ** 2": (lambda a, b, x, k: a**2, lambda a, b, i, k: Polynomial(VTYPES, 1.0).times(a).times(a)),
    "a += b": (lambda a, b, x, k: operator.iadd(a, b), lambda a, b, i, k: a.plus(b)),
    "a -= b": (lambda a, b, x, k: operator.isub(a, b), lambda a, b, i, k: a.plus(b, -1.0)),
    "a *= b": (lambda a, b, x, k: operator.imul(a, b), lambda a, b, i, k: a.times(b)),
    "a *= x": (lambda a, b, x, k: operator.imul(a, x), lambda a, b, i, k: a.times_variable(i)),
    "substitute": (lambda a, b, x, k: a.substitute(x, b), lambda a, b, i, k: a.substituted(i, b)),
}

numbers = st.sampled_from([0.0, 1.0, -1.0, 2.0, 0.1, -0.3, 1e16, 1e-200, math.inf])
positions = st.integers(0, 3)
steps = st.tuples(
    st.sampled_from(list(STEPS)), positions, positions, positions, st.integers(0, 5), numbers, st.booleans()
)


@settings(max_examples=600, deadline=None)
@given(st.lists(steps, min_size=5, max_size=25))
def test_any_program_agrees_with_the_reference(program):
    model = vl.Model()
    xs = [model.add_variable(f"x{i}", getattr(vl.Vtype, vtype)) for i, vtype in enumerate(VTYPES)]
    # The first of the four registers is a view on the model's objective.
    actual = [model.objective, xs[0] + xs[1] + xs[2], 0.3 * xs[4] * xs[1], xs[3] + 0.7]
    expected = [
        Polynomial(VTYPES),
        term((0,)).plus(term((1,))).plus(term((2,))),
        term((1, 4), 0.3),
        with_offset(term((3,)), 0.7),
    ]
    for name, a, b, target, i, k, is_read in program:
        if max(sum(map(len, expected[r].terms)) for r in (a, b)) > 24:
            continue
        step, reference_step = STEPS[name]
        result = step(actual[a], actual[b], xs[i], k)
        if "=" in name:
            assert result is actual[a]
            target = a
        elif target == 0:
            model.objective = result
        else:
            actual[target] = result
        expected[target] = reference_step(expected[a], expected[b], i, k)
        # Reading sorts a sum, so leaving it out tries other paths.
        if is_read:
            assert_same(actual[target], expected[target])
    for expression, polynomial in zip(actual, expected, strict=True):
        assert_same(expression, polynomial)


@pytest.mark.parametrize(("variables", "count"), [(8, 100), (12, 3000), (3000, 3000), (30, 150_000)])
@pytest.mark.parametrize("add_up", [sum, vl.quicksum])
def test_long_sums_keep_each_coefficients_order_of_additions(env, add_up, variables, count):
    generator = random.Random(count)
    vtypes = ["Real"] * variables
    xs = [vl.Variable(f"x{i}", vl.Vtype.Real) for i in range(variables)]
    expected = Polynomial(vtypes)
    terms = []
    for _ in range(count):
        indices = generator.choices(range(variables), k=generator.randint(1, 4))
        coefficient = generator.uniform(-1, 1) * 10 ** generator.randint(0, 12)
        expected.add_term(indices, coefficient)
        terms.append(math.prod((xs[i] for i in indices), start=coefficient))
    assert_same(add_up(terms), expected)


def test_sums_that_share_a_beginning_stay_apart(env):
    xs = [vl.Variable(name) for name in "abcde"]
    base = xs[1] + xs[0]
    first = base + xs[2]
    second = base + xs[3]
    longer = first + xs[4]
    base + xs[4]
    base -= xs[0]
    assert [str(e) for e in (longer, second, first, base)] == ["a + b + c + e", "a + b + d", "a + b + c", "b"]


def test_a_row_that_pruning_has_emptied_still_counts(env):
    x, y, z = (vl.Variable(name) for name in "xyz")
    emptied = (x * y - x * y + y * z) * 1
    assert not emptied.is_equal(0 * x * y + y * z)
    assert emptied.is_equal(x * z - x * z + y * z)

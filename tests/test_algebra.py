"""The algebra against an independent polynomial, to the last bit and with every hidden zero and mark."""

import dis
import math
import operator
import random
import re

import numpy as np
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


def plus_variable(polynomial, index, sign):
    result = polynomial.mapped(lambda c: c)
    result.store((index,), sign)
    return result


def quicksum_of(start, items):
    """What adding the items one by one into a copy of `start` gives; an int is a variable's index."""
    result = start.mapped(lambda c: c)
    for item in items:
        if isinstance(item, int):
            result.store((item,), 1.0)
        elif isinstance(item, float):
            result.offset += item
        else:
            result = result.plus(item)
    return result


def run_binary(operation, left, right, form):
    """Form 0 is plain Python, 1 puts the left operand into an object array, 2 the right one, or both where
    the left one is no number: an expression or variable refuses an array on its right."""
    if form == 1:
        return operation(np.array([left, left], dtype=object), right)[1]
    if form == 2 and isinstance(left, float):
        return operation(left, np.array([right], dtype=object))[0]
    if form == 2:
        return operation(np.array([left], dtype=object), np.array([right], dtype=object))[0]
    return operation(left, right)


def binary(operation, left, right):
    def run(ours, form):
        return run_binary(operation, ours[left], ours[right], form)

    run.reads = {left, right} & {"a", "b"}
    return run


def locals_read(function):
    """The names of the arguments that a function's body reads, as its byte code says."""
    names = set()
    for instruction in dis.get_instructions(function):
        if "LOAD_FAST" in instruction.opname:
            argument = instruction.argval
            names.update(argument if isinstance(argument, tuple) else [argument])
    return names


def plain(step):
    def run(ours, form):
        return step(*(ours[name] for name in "abxyk"))

    run.reads = locals_read(step) & {"a", "b"}
    return run


# Ours takes the registers a and b, the variables x and y and the number k; the reference takes the
# polynomials a and b, the indices i and j and the number k.
STEPS = {
    "k * x": (binary(operator.mul, "k", "x"), lambda a, b, i, j, k: term((i,), k)),
    "x * k": (binary(operator.mul, "x", "k"), lambda a, b, i, j, k: term((i,), k)),
    "x + k": (binary(operator.add, "x", "k"), lambda a, b, i, j, k: with_offset(term((i,)), k)),
    "k + x": (binary(operator.add, "k", "x"), lambda a, b, i, j, k: with_offset(term((i,)), k)),
    "x - k": (binary(operator.sub, "x", "k"), lambda a, b, i, j, k: with_offset(term((i,)), -k)),
    "k - x": (binary(operator.sub, "k", "x"), lambda a, b, i, j, k: with_offset(term((i,), -1.0), k)),
    "-x": (plain(lambda a, b, x, y, k: -x), lambda a, b, i, j, k: term((i,), -1.0)),
    "x + y": (binary(operator.add, "x", "y"), lambda a, b, i, j, k: term((i,)).plus(term((j,)))),
    "x - y": (binary(operator.sub, "x", "y"), lambda a, b, i, j, k: term((i,)).plus(term((j,)), -1.0)),
    "x * y": (binary(operator.mul, "x", "y"), lambda a, b, i, j, k: term((i, j))),
    "x ** 2": (plain(lambda a, b, x, y, k: x**2), lambda a, b, i, j, k: term((i, i))),
    "x ** 3": (
        plain(lambda a, b, x, y, k: x**3),
        lambda a, b, i, j, k: term((i,)).times_variable(i).times_variable(i),
    ),
    "x + a": (binary(operator.add, "x", "a"), lambda a, b, i, j, k: plus_variable(a, i, 1.0)),
    "a + x": (binary(operator.add, "a", "x"), lambda a, b, i, j, k: plus_variable(a, i, 1.0)),
    "x - a": (
        binary(operator.sub, "x", "a"),
        lambda a, b, i, j, k: with_offset(a.scaled(-1).plus(term((i,))), -a.offset),
    ),
    "a - x": (binary(operator.sub, "a", "x"), lambda a, b, i, j, k: plus_variable(a, i, -1.0)),
    "a * x": (binary(operator.mul, "a", "x"), lambda a, b, i, j, k: a.times_variable(i)),
    "x * a": (binary(operator.mul, "x", "a"), lambda a, b, i, j, k: a.times_variable(i)),
    "a + k": (binary(operator.add, "a", "k"), lambda a, b, i, j, k: with_offset(a, a.offset + k)),
    "k + a": (binary(operator.add, "k", "a"), lambda a, b, i, j, k: with_offset(a, a.offset + k)),
    "a - k": (binary(operator.sub, "a", "k"), lambda a, b, i, j, k: with_offset(a, a.offset - k)),
    "k - a": (
        binary(operator.sub, "k", "a"),
        lambda a, b, i, j, k: with_offset(a.mapped(operator.neg), k - a.offset),
    ),
    "k * a": (binary(operator.mul, "k", "a"), lambda a, b, i, j, k: a.scaled(k)),
    "a * k": (binary(operator.mul, "a", "k"), lambda a, b, i, j, k: a.scaled(k)),
    "-a": (plain(lambda a, b, x, y, k: -a), lambda a, b, i, j, k: a.mapped(operator.neg)),
    "a + b": (binary(operator.add, "a", "b"), lambda a, b, i, j, k: a.plus(b)),
    "a - b": (binary(operator.sub, "a", "b"), lambda a, b, i, j, k: a.plus(b, -1.0)),
    "a * b": (binary(operator.mul, "a", "b"), lambda a, b, i, j, k: a.times(b)),
    "a ** 2": (
        plain(lambda a, b, x, y, k: a**2),
        lambda a, b, i, j, k: Polynomial(VTYPES, 1.0).times(a).times(a),
    ),
    "a += b": (plain(lambda a, b, x, y, k: operator.iadd(a, b)), lambda a, b, i, j, k: a.plus(b)),
    "a -= b": (plain(lambda a, b, x, y, k: operator.isub(a, b)), lambda a, b, i, j, k: a.plus(b, -1.0)),
    "a *= b": (plain(lambda a, b, x, y, k: operator.imul(a, b)), lambda a, b, i, j, k: a.times(b)),
    "a += x": (
        plain(lambda a, b, x, y, k: operator.iadd(a, x)),
        lambda a, b, i, j, k: plus_variable(a, i, 1.0),
    ),
    "a -= x": (
        plain(lambda a, b, x, y, k: operator.isub(a, x)),
        lambda a, b, i, j, k: plus_variable(a, i, -1.0),
    ),
    "a *= x": (plain(lambda a, b, x, y, k: operator.imul(a, x)), lambda a, b, i, j, k: a.times_variable(i)),
    "a += k": (
        plain(lambda a, b, x, y, k: operator.iadd(a, k)),
        lambda a, b, i, j, k: with_offset(a, a.offset + k),
    ),
    "a -= k": (
        plain(lambda a, b, x, y, k: operator.isub(a, k)),
        lambda a, b, i, j, k: with_offset(a, a.offset - k),
    ),
    "a *= k": (plain(lambda a, b, x, y, k: operator.imul(a, k)), lambda a, b, i, j, k: a.scaled(k)),
    "sum": (
        plain(lambda a, b, x, y, k: sum([a, x, b])),
        lambda a, b, i, j, k: plus_variable(with_offset(a, a.offset + 0), i, 1.0).plus(b),
    ),
    "NumPy sum": (
        plain(lambda a, b, x, y, k: np.array([a, x, b, k], dtype=object).sum()),
        lambda a, b, i, j, k: quicksum_of(a, [i, b, k]),
    ),
    "quicksum": (
        plain(lambda a, b, x, y, k: vl.quicksum([x, b, k])),
        lambda a, b, i, j, k: quicksum_of(Polynomial(VTYPES), [i, b, k]),
    ),
    # Into the model's objective when a is the view.
    "quicksum from a": (
        plain(lambda a, b, x, y, k: vl.quicksum(iter([b, x, k]), start=a)),
        lambda a, b, i, j, k: quicksum_of(a, [b, i, k]),
    ),
    "substitute": (
        plain(lambda a, b, x, y, k: a.substitute(x, b)),
        lambda a, b, i, j, k: a.substituted(i, b),
    ),
    "substitute by y": (
        plain(lambda a, b, x, y, k: a.substitute(x, y)),
        lambda a, b, i, j, k: a.substituted(i, term((j,))),
    ),
    "holding x or y": (
        plain(lambda a, b, x, y, k: a.separate([x, y])[0]),
        lambda a, b, i, j, k: a.separated({i, j})[0],
    ),
    "without x and y": (
        plain(lambda a, b, x, y, k: a.separate((y, x))[1]),
        lambda a, b, i, j, k: a.separated({i, j})[1],
    ),
}


class Subclassed(vl.Variable):
    pass


numbers = st.sampled_from([0.0, -0.0, 1.0, -1.0, 2.0, 0.1, -0.3, 1e16, 1e-200, math.inf])
positions = st.integers(0, 3)
indices = st.integers(0, 5)
# A new variable takes the slot of x, and what marked x is stale from then on.
RETAKE = "retake x"
steps = st.tuples(
    st.sampled_from([*STEPS, RETAKE]),
    positions,
    positions,
    positions,
    indices,
    indices,
    numbers,
    st.sampled_from([float, np.float64, np.int8]),
    st.integers(0, 2),
    st.booleans(),
)


# NumPy reports the invalid operations of its object loops, as for floats: inf * 0.
@pytest.mark.filterwarnings("ignore:invalid value encountered:RuntimeWarning")
@settings(max_examples=600, deadline=None)
@given(st.lists(steps, min_size=5, max_size=25), st.booleans())
def test_any_program_agrees_with_the_reference(program, subclassed):
    model = vl.Model()
    if subclassed:
        # The operators' shortcuts take exact classes only, so these variables take the general way.
        environment = model.environment
        xs = [
            Subclassed(f"x{i}", getattr(vl.Vtype, vtype), env=environment) for i, vtype in enumerate(VTYPES)
        ]
    else:
        xs = [model.add_variable(f"x{i}", getattr(vl.Vtype, vtype)) for i, vtype in enumerate(VTYPES)]
    # The first of the four registers is a view on the model's objective; two hold terms that cancelled.
    actual = [
        model.objective,
        xs[0] + xs[1] + xs[2],
        0.3 * xs[4] * xs[1] - xs[2] * xs[3] + xs[3] * xs[2],
        xs[3] + 0.7 + xs[5] - xs[5],
    ]
    expected = [
        Polynomial(VTYPES),
        term((0,)).plus(term((1,))).plus(term((2,))),
        term((1, 4), 0.3).plus(term((2, 3)), -1.0).plus(term((2, 3))),
        plus_variable(plus_variable(with_offset(term((3,)), 0.7), 5, 1.0), 5, -1.0),
    ]
    stale = [False] * len(actual)
    successors = []  # The names of the variables that took a slot, each with the step that made it.
    for count, (name, a, b, target, i, j, k, number_type, form, is_read) in enumerate(program):
        if name == RETAKE:
            vl.Model(env=model.environment).substitute(xs[i], vl.Expression(env=model.environment))
            vtype = getattr(vl.Vtype, VTYPES[i])
            make = Subclassed if subclassed else model.add_variable
            xs[i] = (
                make(f"r{count}", vtype, env=model.environment) if subclassed else make(f"r{count}", vtype)
            )
            assert xs[i].id == i
            successors.append((count, xs[i].name))
            stale = [
                was if was is not False else (count if i in polynomial.marks else False)
                for was, polynomial in zip(stale, expected, strict=True)
            ]
            continue
        if max(sum(map(len, expected[r].terms)) for r in (a, b)) > 24:
            continue
        if number_type is np.int8 and not abs(k) < 100:
            number_type = float
        number = number_type(k)
        step, reference_step = STEPS[name]
        operands = dict(a=actual[a], b=actual[b], x=xs[i], y=xs[j], k=number)
        if any(stale[r] is not False for r, register in ((a, "a"), (b, "b")) if register in step.reads):
            texts = [str(expression) for expression in actual]
            with pytest.raises(vl.errors.VariableNotExistingError):
                step(operands, form)
            assert [str(expression) for expression in actual] == texts
            continue
        result = step(operands, form)
        reference = reference_step(expected[a], expected[b], i, j, float(number))
        if "=" in name:
            assert result is actual[a]
            target = a
        elif name == "quicksum from a" and a == 0:
            # The sum went into the model's objective, and the result is another view on it.
            assert str(result) == str(model.objective)
            target = 0
        if target != 0:
            actual[target] = result
        elif "=" not in name:
            model.objective = result
        expected[target] = reference
        stale[target] = False
        # Reading sorts a sum, so leaving it out tries other paths.
        if is_read:
            assert_same(actual[target], expected[target])
    for expression, polynomial, since in zip(actual, expected, stale, strict=True):
        if since is False:
            assert_same(expression, polynomial)
            continue
        # A stale expression prints what it marks in a slot taken since as an empty slot.
        text = str(expression) + repr(expression)
        assert not [name for made, name in successors if made >= since and re.search(rf"\b{name}\b", text)]
        with pytest.raises(vl.errors.VariableNotExistingError):
            expression.variables()


@pytest.mark.parametrize(("variables", "count"), [(8, 100), (12, 3000), (3000, 3000), (30, 150_000)])
@pytest.mark.parametrize(
    "add_up",
    [
        sum,
        vl.quicksum,
        # Items that only the iteration holds are added as they arrive.
        pytest.param(lambda terms: vl.quicksum(term * 1.0 for term in terms), id="quicksum of fresh items"),
    ],
)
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


# A short sum of fresh linear items is sorted at once, in blocks of up to 8, 16 or 24 terms; few variables
# repeat keys, many come in an order of chance.
@pytest.mark.parametrize("variables", [3, 1000])
@pytest.mark.parametrize("count", [2, 7, 8, 9, 16, 17, 24, 25])
def test_short_sums_of_fresh_items_keep_each_coefficients_order_of_additions(env, variables, count):
    generator = random.Random(count * variables)
    xs = [vl.Variable(f"x{i}", vl.Vtype.Real) for i in range(variables)]
    for _ in range(20):
        expected = Polynomial(["Real"] * variables)
        terms = []
        for _ in range(count):
            i = generator.randrange(variables)
            coefficient = generator.uniform(-1, 1) * 10 ** generator.randint(0, 16)
            expected.add_term([i], coefficient)
            terms.append((coefficient, xs[i]))
        assert_same(vl.quicksum(c * x for c, x in terms), expected)


# Sums of three factors alone take a way of their own; with x0 in every term, the keys share their top digits.
@pytest.mark.parametrize(
    ("variables", "count", "shared"),
    [(8, 60, False), (40, 400, False), (12, 3000, False), (3000, 30_000, False), (3000, 30_000, True)],
)
@pytest.mark.parametrize("add_up", [sum, vl.quicksum])
def test_long_cubic_sums_keep_each_coefficients_order_of_additions(env, add_up, variables, count, shared):
    generator = random.Random(count)
    xs = [vl.Variable(f"x{i}", vl.Vtype.Real) for i in range(variables)]
    expected = Polynomial(["Real"] * variables)
    terms = []
    for _ in range(count):
        indices = generator.choices(range(variables), k=3)
        if shared:
            indices[0] = 0
        coefficient = generator.uniform(-1, 1) * 10 ** generator.randint(0, 12)
        expected.add_term(indices, coefficient)
        terms.append(math.prod((xs[i] for i in indices), start=coefficient))
    assert_same(add_up(terms), expected)


# A sum read between additions merges each batch into its sorted terms: a small batch where they lie, a
# large one into a larger array. The batches mix new keys with known ones, and three factors with more.
@pytest.mark.parametrize("variables", [6, 40, 3000])
def test_sums_read_between_additions_keep_each_coefficients_order_of_additions(env, variables):
    generator = random.Random(variables)
    xs = [vl.Variable(f"x{i}", vl.Vtype.Real) for i in range(variables)]
    expected = Polynomial(["Real"] * variables)
    total = 0
    for size in [5, 1, 40, 3, 300, 2, 1, 2000, 10, 4000]:
        for _ in range(size):
            indices = generator.sample(range(variables), k=generator.choice([1, 3, 3, 4, 5]))
            coefficient = generator.uniform(-1, 1) * 10 ** generator.randint(0, 12)
            expected.add_term(indices, coefficient)
            total += math.prod((xs[i] for i in indices), start=coefficient)
        assert_same(total, expected)


def branches_of_one_beginning(xs):
    """Sums grown in turn from `xs[1] + xs[0]`, which drops `xs[0]`: the longer, second, first and base."""
    base = xs[1] + xs[0]
    first = base + xs[2]
    second = base + xs[3]
    longer = first + xs[4]
    base + xs[4]
    base -= xs[0]
    return longer, second, first, base


@pytest.mark.parametrize("term", [lambda x: x, lambda x: 1.0 * x], ids=["variable", "expression"])
def test_sums_that_share_a_beginning_stay_apart(env, term):
    branches = branches_of_one_beginning([term(vl.Variable(name)) for name in "abcde"])
    assert [str(e) for e in branches] == ["a + b + c + e", "a + b + d", "a + b + c", "b"]


@pytest.mark.parametrize("others", ["pq", "pqr"], ids=["cubic", "quartic"])
def test_higher_order_sums_that_share_a_beginning_stay_apart(env, others):
    factors = [vl.Variable(name) for name in others]
    xs = [math.prod(factors, start=vl.Variable(name)) for name in "abcde"]
    fresh = [xs[0] + xs[1] + xs[2] + xs[4], xs[0] + xs[1] + xs[3], xs[0] + xs[1] + xs[2], xs[0] * 0 + xs[1]]
    assert [repr(e) for e in branches_of_one_beginning(xs)] == [repr(e) for e in fresh]


# The branches append to different arrays of the beginning's log, each of which it must see as grown.
@pytest.mark.parametrize("degrees", [(1, 2), (2, 1), (3, 1), (1, 3), (4, 2), (2, 3)])
def test_sums_that_share_a_beginning_stay_apart_whatever_they_append(env, degrees):
    xs = [vl.Variable(name) for name in "abcdefgh"]

    def addend(degree, first):
        return math.prod(xs[first : first + degree], start=2.0)

    def beginning():
        return xs[0] + xs[6] * xs[7]

    base = beginning()
    first = base + addend(degrees[0], 1)
    second = base + addend(degrees[1], 2)
    longer = first + xs[5]
    base += xs[5]
    fresh = [
        beginning() + addend(degrees[0], 1) + xs[5],
        beginning() + addend(degrees[1], 2),
        beginning() + addend(degrees[0], 1),
        beginning() + xs[5],
    ]
    assert [repr(e) for e in (longer, second, first, base)] == [repr(e) for e in fresh]


# Every 2**16 additions a sum's log may be settled: with few keys it is, with mostly new ones it is not.
# Branches of a beginning of about that many additions must stay apart as well, also when one is read before
# it grows.
@pytest.mark.parametrize("length", [2**16 - 2, 2**16 - 1, 2**16])
@pytest.mark.parametrize("variables", [5, 3000])
def test_long_sums_that_share_a_beginning_stay_apart(env, length, variables):
    generator = random.Random(length + variables)
    xs = [vl.Variable(f"x{i}", vl.Vtype.Real) for i in range(variables)]

    def draw(degree=None):
        indices = generator.sample(range(variables), k=degree or generator.randint(1, 3))
        return indices, generator.uniform(-1, 1) * 10 ** generator.randint(0, 12)

    def made(indices, coefficient):
        return math.prod((xs[i] for i in indices), start=coefficient)

    def grown(polynomial, indices, coefficient):
        result = polynomial.copied()
        result.add_term(indices, coefficient)
        return result

    expected = Polynomial(["Real"] * variables)
    base = 0.0
    for _ in range(length):
        indices, coefficient = draw()
        expected.add_term(indices, coefficient)
        base = base + made(indices, coefficient)
    linear, cubic, quadratic = draw(1), draw(3), draw(2)
    first, second = base + made(*linear), base + made(*cubic)
    first.degree()
    longer = first + made(*quadratic)
    base += made(*quadratic)
    assert_same(longer, grown(grown(expected, *linear), *quadratic))
    assert_same(second, grown(expected, *cubic))
    assert_same(first, grown(expected, *linear))
    assert_same(base, grown(expected, *quadratic))


def test_a_row_that_pruning_has_emptied_still_counts(env):
    x, y, z = (vl.Variable(name) for name in "xyz")
    emptied = (x * y - x * y + y * z) * 1
    assert not emptied.is_equal(0 * x * y + y * z)
    assert emptied.is_equal(x * z - x * z + y * z)

import contextlib
import doctest
import itertools
import math
import operator
import signal
import struct

import numpy as np
import pytest

import velmora as vl
from velmora import errors

BINARY_OPERATORS = [operator.add, operator.sub, operator.mul, operator.le, operator.ge]
IN_PLACE_OPERATORS = [operator.iadd, operator.isub, operator.imul]


@pytest.fixture
def xyz(env):
    return [vl.Variable(name) for name in "xyz"]


@pytest.fixture
def removed(env, xyz):
    variable = vl.Variable("gone")
    vl.Model().substitute(variable, xyz[0])
    return variable


def counted_numbers(protocol, fails_at):
    """A class of numbers that Python knows only by `protocol`, and the values converted, in order. Conversion
    number `fails_at` raises."""
    calls = []

    def convert(number):
        calls.append(number.value)
        if len(calls) == fails_at:
            raise ArithmeticError(f"conversion {fails_at}")
        return number.value if protocol == "__index__" else float(number.value)

    return type(
        "Number", (), {"__init__": lambda self, value: setattr(self, "value", value), protocol: convert}
    ), calls


@pytest.mark.parametrize(
    ("source", "text"),
    [
        ("2 * x + 3 * x * y - 1", "3 * x * y + 2 * x - 1"),
        ("1 - x - 2.5 * z * y * x", "-2.5 * x * y * z - x + 1"),
        ("-x", "-x"),
        ("x - x", ""),
        ("x * 0 - 5", "-5"),
        ("x + True", "x + 1"),
        ("(x + 1) ** 0", "1"),
        ("(x + y) ** 3", "6 * x * y + x + y"),
        ("1e21 * x + float('nan')", "1000000000000000000000 * x + NaN"),
        ("np.float64(2) * x + x * np.int32(3) - np.float32(0.5)", "5 * x - 0.5"),
        ("np.int64(3) - (x + y) * np.True_", "-x - y + 3"),
        ("np.float64(3) >= x + y", "x + y <= 3"),
        ("(np.array([x, y]) * (z + 1)).sum()", "x * z + y * z + x + y"),
        ("np.array([x, y]) @ np.array([[1, 2], [3, 4]]) @ np.array([x, y])", "5 * x * y + x + 4 * y"),
    ],
)
def test_text(xyz, source, text):
    assert str(eval(source, dict(zip("xyz", xyz, strict=True), np=np))) == text


@pytest.mark.parametrize(
    "cls", [vl.Expression, vl.ExpressionIterator, vl.Constant, vl.Linear, vl.HigherOrder]
)
def test_docstring_examples_run(cls):
    test = doctest.DocTestParser().get_doctest(cls.__doc__, {}, cls.__name__, None, 0)
    runner = doctest.DocTestRunner()
    runner.run(test)
    assert runner.summarize(verbose=False) == (0, len(test.examples))


def test_numpy_sums_leave_the_elements_of_an_object_array_alone(xyz):
    terms = np.array([2 * v + 1 for v in xyz])
    assert str(terms.sum()) == "2 * x + 2 * y + 2 * z + 3"
    assert [str(e) for e in terms + terms[::-1]] == ["2 * x + 2 * z + 2", "4 * y + 2", "2 * x + 2 * z + 2"]
    assert [str(e) for e in terms] == ["2 * x + 1", "2 * y + 1", "2 * z + 1"]


def test_debug_text_indents_what_spans_lines(env):
    xs = [vl.Variable(letter * 30) for letter in "abcd"]
    head, bits = repr(xs[0] + xs[1] + xs[3] + xs[1] * xs[1] + 1e-5).split("    active: ")
    assert head.splitlines()[2:] == [
        "    offset: 1e-5,",
        f"    linear: {'a' * 30} + 2 * {'b' * 30} ",
        f"    + {'d' * 30},",
        "    quadratic: None,",
        "    higher_order: None,",
    ]
    assert bits.endswith(
        "[\n        1,\n        1,\n        0,\n        1,\n    ],\n    num_variables: 3,\n}"
    )


def test_coefficients_are_looked_up_by_index_in_any_order(xyz):
    x, y, z = xyz
    e = 2 * x + 3 * x * y + 4 * x * y * z
    assert (e.get_linear(x), e.get_linear(y), e.get_quadratic(y, x), e.get_quadratic(x, x)) == (2, 0, 3, 0)
    assert (e.get_higher_order((z, x, y)), e.get_higher_order([x, y])) == (4, 0)
    assert e.get_linear(vl.Variable("other", env=vl.Environment())) == 2


def test_components_are_a_snapshot_without_zeros(xyz):
    x, y, z = xyz
    e = 4 * x * y * z + 3 * y * x + 2 * x + z - z + 1
    components = e.items()
    e *= 0
    seen = []
    for component, coefficient in components:
        match component:
            case vl.Constant():
                factors = []
            case vl.Linear(a):
                factors = [a]
            case vl.Quadratic(a, b):
                factors = [a, b]
            case vl.HigherOrder(factors):
                pass
        seen.append((str(component), factors, coefficient))
    assert seen == [
        ("Constant()", [], 1),
        ("Linear(x)", [x], 2),
        ("Quadratic(x, y)", [x, y], 3),
        ("HigherOrder(x, y, z)", xyz, 4),
    ]
    assert next(components, None) is None
    vl.Model().substitute(z, x)
    with pytest.raises(errors.VariableNotExistingError):
        str(component)


def test_subtracted_terms_enter_negated_so_that_a_nan_changes_sign(xyz):
    x, y, _ = xyz
    f = float("nan") * x + float("nan") * x * y
    for e in [1 * y - f, operator.isub(1 * y, f), (1 * y <= f).lhs]:
        assert [math.copysign(1, c) for c in (e.get_linear(x), e.get_quadratic(x, y))] == [-1, -1]


def test_the_two_equalities(xyz):
    x, y, _ = xyz
    [twin] = vl.Expression.deep_clone_many([x + 1])
    for other, is_equal, equal_contents in [
        (1 + x, True, True),
        (x + 2, True, False),
        (twin, False, True),
        (x + 1 + 0 * y, True, False),
        (x + 1 + y - y, False, False),
        (x * x + 1, False, False),
    ]:
        assert ((x + 1).is_equal(other), (x + 1).equal_contents(other)) == (is_equal, equal_contents)
    nan = float("nan") * x
    assert not nan.is_equal(nan)


def test_deep_clone_many_shares_one_new_environment(env, xyz):
    a, b = vl.Expression.deep_clone_many([1 * xyz[0], 2 * xyz[1]])
    assert a.environment == b.environment != env
    assert vl.Expression.deep_clone_many([]) == []
    with pytest.raises(RuntimeError, match=r"^Environments of the provided models do not match\.$"):
        vl.Expression.deep_clone_many([a, 1 * xyz[0]])


def test_separate(xyz):
    x, y, z = xyz
    holding, rest = (2 * x + 3 * y + 4 * x * y + z - z + 5).separate([x])
    assert (str(holding), str(rest), rest.variables()) == ("4 * x * y + 2 * x", "3 * y + 5", [y])
    assert (x * y * z - x * y * z).separate([x])[0].degree() == 0


def test_a_target_that_cancels_in_its_replacement_leaves_nothing(xyz):
    x, y, _ = xyz
    assert (2 * x).substitute(x, x + y - x).equal_contents(2 * y)


def test_substitution_and_separation_keep_no_empty_higher_order_store(env):
    x, y, z = (vl.Variable(name, vl.Vtype.Integer) for name in "xyz")
    e = x * x * y
    vl.Model().substitute(x, z)
    results = [e.substitute(z, y), e.separate([y])[0], e.separate([z])[1]]
    assert [(result.has_higher_order(), result.degree()) for result in results] == [(True, 3)] * 3
    binary = vl.Variable("b")  # Takes the slot of x, which the results must not come to mean.
    for result in results:
        with pytest.raises(vl.errors.VariableNotExistingError):
            result.get_quadratic(binary, y)


def test_bad_operands_are_refused_and_change_nothing(xyz, removed):
    x, y, _ = xyz
    foreign = vl.Variable("x", env=vl.Environment())
    e = x + 2 * y
    for operand, error, message in [
        ("a", TypeError, "^unsupported type for operation$"),
        (10**400, TypeError, "^unsupported type for operation$"),
        (np.array([x, y]), TypeError, "^unsupported type for operation$"),
        (foreign, errors.VariablesFromDifferentEnvsError, "from different environments is not supported$"),
        (
            2 * foreign,
            errors.VariablesFromDifferentEnvsError,
            "from different environments is not supported$",
        ),
        (removed, errors.VariableNotExistingError, "^variable does not exists in environment$"),
    ]:
        for left, operation in itertools.product([x, e], BINARY_OPERATORS + IN_PLACE_OPERATORS):
            with pytest.raises(error, match=message):
                operation(left, operand)
        with pytest.raises(error, match=message):
            vl.quicksum([x, operand])
    assert e.equal_contents(x + 2 * y)


def test_a_removed_variable_is_refused_everywhere_else_too(xyz, removed):
    x = xyz[0]
    assert (x == removed) is False
    for use in [
        lambda: removed + 1,
        lambda: 1 - removed,
        lambda: -removed,
        lambda: pow(removed, 2, 5),
        lambda: removed == x,
        lambda: 1 * x == removed,
        lambda: (1 * x).substitute(x, removed),
        lambda: vl.Model().substitute(x, removed),
        lambda: vl.Constraint(removed, 1, vl.Comparator.Le),
        lambda: vl.Constraint(x, removed, vl.Comparator.Le),
    ]:
        with pytest.raises(errors.VariableNotExistingError):
            use()


def test_structural_operations_have_their_own_error_for_other_environments(xyz):
    x = xyz[0]
    e, foreign = 1 * x, vl.Variable("x", env=vl.Environment())
    for use in [
        lambda: e.substitute(foreign, x),
        lambda: e.substitute(x, foreign),
        lambda: e.separate([foreign]),
    ]:
        with pytest.raises(errors.DifferentEnvsError):
            use()
    with pytest.raises(TypeError, match=r"(?s)^argument 'replacement'.*Expr.*'Expression'.*Var.*'Variable'"):
        e.substitute(x, 3)


@pytest.mark.parametrize("make_base", [lambda x: x, lambda x: x + 0])
class TestPower:
    def test_refusals(self, xyz, make_base):
        base = make_base(xyz[0])
        for use, error, message in [
            (lambda: base**-2, ValueError, "^Expected a non-negative number, received: -2$"),
            (lambda: pow(base, -1, 5), RuntimeError, r"^the parameter 'mod' is not supported\.$"),
            (lambda: base**2.0, TypeError, "^unsupported operand"),
            (lambda: 2**base, TypeError, "^unsupported operand"),
        ]:
            with pytest.raises(error, match=message):
                use()

    @pytest.mark.parametrize("vtype", [vl.Vtype.Integer, vl.Vtype.Real])
    def test_a_huge_one_of_a_growing_degree_can_be_interrupted(self, env, make_base, vtype):
        base = make_base(vl.Variable("n", vtype))
        with pytest.raises(KeyboardInterrupt), interrupted_after(0.02):
            base**10**18


def time_out(*_):
    raise TimeoutError


@contextlib.contextmanager
def interrupted_after(seconds, handler=signal.default_int_handler):
    previous = signal.signal(signal.SIGALRM, handler)
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)


def exact(e):
    """Everything of an expression, coefficients to the bit."""
    return e.encode(), repr(e)


POWER_BASES = {
    "binary": lambda x, y, s, t: x,
    "spin": lambda x, y, s, t: s,
    "1.0 * binary": lambda x, y, s, t: 1.0 * x,
    "1.0 * spin": lambda x, y, s, t: 1.0 * s,
    "x - y": lambda x, y, s, t: x - y,
    "x + y": lambda x, y, s, t: x + y,
    "s + t": lambda x, y, s, t: s + t,
    "0.5 * s - t + 2": lambda x, y, s, t: 0.5 * s - t + 2,
    "x * y + 0.3 * s": lambda x, y, s, t: x * y + 0.3 * s,
    "-x * s * t + 0.0 * y": lambda x, y, s, t: -x * s * t + 0.0 * y,
    "0.1 * s + 0.1": lambda x, y, s, t: 0.1 * s + 0.1,
}


@pytest.fixture(params=POWER_BASES, scope="module")
def powers(request):
    """A base of Binary and Spin factors and its powers, each the product of the one before with the base as
    a power multiplies, up to the first that repeats one of the two before it and a little further."""
    env = vl.Environment()
    x, y = vl.Variable("x", env=env), vl.Variable("y", env=env)
    s, t = (vl.Variable(name, vl.Vtype.Spin, env=env) for name in "st")
    base = POWER_BASES[request.param](x, y, s, t)
    power = vl.Expression(env) + 1
    sequence = [power]
    if isinstance(base, vl.Variable):
        power = 1.0 * base
        sequence.append(power)
    sequence = [exact(e) for e in sequence]

    def extend():
        nonlocal power
        power = power * base
        sequence.append(exact(power))

    while len(sequence) < 3 or sequence[-1] not in sequence[-3:-1]:
        extend()
    start = len(sequence) - 1
    while len(sequence) < max(start + 3, 16):
        extend()
    return base, start, sequence


class TestPowerOfReducedFactors:
    """Such powers come back to an earlier result and are cut short there, with what the full sequence of
    products gives."""

    def test_small_powers_are_the_full_products(self, powers):
        base, _, sequence = powers
        for n in [*range(16), *range(len(sequence) - 3, len(sequence))]:
            # The square of a variable is the product of two variables, which keeps an empty quadratic store.
            square_of_variable = n == 2 and isinstance(base, vl.Variable)
            assert exact(base**n) == (exact(base * base) if square_of_variable else sequence[n]), n

    @pytest.mark.parametrize("n", [2**62, 2**62 + 1, 10**18, 10**18 + 1, 2**63 - 1])
    def test_huge_powers_are_what_the_cycle_predicts(self, powers, n):
        base, start, sequence = powers
        period = 1 if sequence[start] == sequence[start - 1] else 2
        with interrupted_after(2, time_out):
            power = base**n
        assert exact(power) == sequence[start - period + (n - start + period) % period]


class TestQuicksum:
    def test_infers_the_environment(self):
        x = vl.Variable("x", env=vl.Environment())
        assert str(vl.quicksum([1, x, 2 * x])) == "3 * x + 1"
        with pytest.raises(errors.StartCannotBeInferredError, match=r"^start cannot be inferred and no"):
            vl.quicksum([1, 2])
        with vl.Environment() as active:
            assert vl.quicksum([]).environment == active
            with pytest.raises(errors.VariablesFromDifferentEnvsError):
                vl.quicksum([x])

    def test_copies_an_owned_start_but_adds_into_a_view(self, xyz):
        x, y, _ = xyz
        start, model = x + 1, vl.Model()
        assert (str(vl.quicksum([y, start], start)), str(start)) == ("2 * x + y + 2", "x + 1")
        view = vl.quicksum([x, model.objective], start=model.objective)
        view += 1
        assert str(model.objective) == "2 * x + 1"

    @pytest.mark.parametrize("order", ["ascending", "descending", "repeated"])
    @pytest.mark.parametrize("count", [3, 30, 3000])
    def test_each_coefficient_is_the_sum_in_order_from_zero(self, env, order, count):
        # Adding to 0.0 quiets a signalling NaN; a payload and the signs of other values stay.
        signalling, payload = (
            struct.unpack("<d", struct.pack("<Q", bits))[0]
            for bits in (0x7FF0000000000001, 0x7FF8000000000123)
        )
        xs = [vl.Variable(f"x{i}") for i in range(count)]
        slots = {"ascending": range(count), "descending": range(count - 1, -1, -1)}.get(
            order, [*range(count)] * 2
        )
        values = [signalling, payload, -math.inf, 0.1, 0.2, -3.0, 1e16]
        terms = [(values[i % len(values)], slot) for i, slot in enumerate(slots)]
        sums = {}
        for coefficient, slot in terms:
            sums[slot] = sums.get(slot, 0.0) + coefficient
        found = vl.quicksum(c * xs[slot] for c, slot in terms).linear_items()
        bits = struct.Struct("<d").pack
        assert [(x.name, bits(c)) for x, c in found] == [(f"x{i}", bits(c)) for i, c in sorted(sums.items())]

    def test_reads_an_item_that_the_iteration_still_holds_after_the_iteration(self, xyz):
        x, y, _ = xyz
        held = [1 * y]

        def items():
            yield 2 * x
            yield held[0]
            held[0] += x
            yield 3 * x

        assert str(vl.quicksum(items())) == "6 * x + y"

    def test_adds_items_that_only_the_iteration_holds_as_it_would_add_held_ones(self, xyz):
        x, y, z = xyz

        def items():
            yield 0.1 * x
            yield x + 1.5
            yield 2
            yield 0 * y
            yield from (c * v for c, v in [(0.2, x), (-0.0, z), (3, y)])
            yield x * z
            yield from (c * v for c, v in [(0.3, x), (-3, z), (1e16, y), (-1e16, y), (1, y)])

        fresh, held = vl.quicksum(items()), vl.quicksum(list(items()))
        assert repr((fresh, fresh.linear_items(), fresh.get_offset())) == repr(
            (held, held.linear_items(), held.get_offset())
        )

    @pytest.mark.parametrize(
        ("last", "error"),
        [
            (lambda: vl.Variable("x", env=vl.Environment()), errors.VariablesFromDifferentEnvsError),
            (None, ValueError),
        ],
    )
    def test_infers_the_environment_after_the_iteration(self, xyz, last, error):
        def items():
            yield 2 * xyz[0]
            yield 3 * xyz[1]
            if last is None:
                raise ValueError
            yield 4 * last()

        with pytest.raises(error):
            vl.quicksum(items())

    def test_stops_reading_at_the_first_exception_and_adds_nothing_to_a_view(self, xyz):
        model = vl.Model()
        items = map(lambda i: xyz[0] if i < 2 else 1 / 0, itertools.count())
        with pytest.raises(ZeroDivisionError):
            vl.quicksum(items, model.objective)
        assert str(model.objective) == ""

    # Only an Exception waits for the environment to be inferred; an interrupt passes at once.
    @pytest.mark.parametrize("failure", [ValueError, KeyboardInterrupt])
    def test_a_failing_iteration_leaves_start_and_objective_as_they_were(self, xyz, failure):
        x, y, z = xyz
        model = vl.Model()
        model.objective = 3 * x
        start = 2 * y + 1

        def items():
            yield 1.5 * x
            yield from [z, 0.5, x * y]
            raise failure

        for target in (model.objective, start, None):
            with pytest.raises(failure):
                vl.quicksum(items(), target)
        assert (str(model.objective), str(start)) == ("3 * x", "2 * y + 1")

    # Of the numbers 1, 2 and 3, conversion `fails_at` raises. A fifth would convert 2 again, after 1 and x
    # were added: a sum that converts each once, and adds nothing before all are converted, succeeds there.
    @pytest.mark.parametrize("protocol", ["__float__", "__index__"])
    @pytest.mark.parametrize("start", ["objective", "owned", None])
    @pytest.mark.parametrize(("fails_at", "converted"), [(5, [1, 2, 3]), (1, [1]), (3, [1, 2, 3])])
    def test_converts_each_number_once_and_adds_all_or_nothing(
        self, xyz, protocol, start, fails_at, converted
    ):
        x, y, _ = xyz
        number, calls = counted_numbers(protocol, fails_at)
        model, owned = vl.Model(), 3 * x
        model.objective = 3 * x
        items = [number(1), x, number(2), 2 * y, number(3)]
        target = {"objective": model.objective, "owned": owned, None: None}[start]
        if fails_at == 5:
            total = "x + 2 * y + 6" if start is None else "4 * x + 2 * y + 6"
            assert str(vl.quicksum(items, target)) == total
        else:
            with pytest.raises(TypeError, match=r"^unsupported type for operation$") as raised:
                vl.quicksum(items, target)
            context = raised.value.__context__
            assert (type(context), str(context)) == (ArithmeticError, f"conversion {fails_at}")
        objective = "4 * x + 2 * y + 6" if start == "objective" and fails_at == 5 else "3 * x"
        assert (calls, str(model.objective), str(owned)) == (converted, objective, "3 * x")

    def test_an_iterator_that_raises_stop_iteration_ends_the_sum(self, xyz):
        class Countdown:
            def __init__(self):
                self.left = 3

            def __iter__(self):
                return self

            def __next__(self):
                if self.left == 0:
                    raise StopIteration("the end, not a failure")
                self.left -= 1
                return self.left * xyz[0]

        assert repr(vl.quicksum(Countdown())) == repr(vl.quicksum([2 * xyz[0], 1 * xyz[0], 0 * xyz[0]]))
        assert vl.quicksum(Countdown()).linear_items() == [(xyz[0], 3.0)]

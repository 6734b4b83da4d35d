import math

import pytest

import velmora as vl
from velmora import Comparator, Constraint, errors


@pytest.fixture
def xy(env):
    return vl.Variable("x"), vl.Variable("y")


@pytest.fixture(params=["owned", "view"])
def constraints(request, xy):
    """c0 to c3, with the right sides 0 to 3."""
    collection = vl.ConstraintCollection() if request.param == "owned" else vl.Model().constraints
    for rhs in range(4):
        collection += xy[0] <= rhs
    return collection


def keys(collection):
    return [key for key, _ in collection.items()]


@pytest.mark.parametrize(
    ("source", "text"),
    [
        ("x == 3", "x == 3"),
        ("3 <= x", "x >= 3"),
        ("x >= 2 - y", "x + y >= 2"),
        ("x <= x", " <= 0"),
        ("10 >= 2 * x + 3", "2 * x <= 7"),
        ("2 * x + 3 == y", "2 * x - y == -3"),
        ("x + 1 <= y + 3", "x - y <= 2"),
        ("x <= y + math.inf", "x - y <= inf"),
        ("Constraint(x + 2, 5, Comparator.Eq)", "x == 3"),
        ("Constraint(x, y, Comparator.Le)", "x - y <= 0"),
    ],
)
def test_constants_move_right_and_variables_left(xy, source, text):
    names = {"x": xy[0], "y": xy[1], "math": math, "Constraint": Constraint, "Comparator": Comparator}
    constraint = eval(source, names)
    assert (str(constraint), constraint.lhs.get_offset(), constraint.name) == (text, 0, None)


def test_comparisons_that_build_nothing(xy):
    x, y = xy
    assert (x != 3, x + y != 3, x != y, x != x) == (False, False, True, False)
    for use, message in [
        (lambda: x < 1, "not supported between"),
        (lambda: x + y == None, "^unsupported type for operation$"),  # noqa: E711
        (lambda: Constraint(5, "a", Comparator.Le), "^unsupported type for lhs in operation$"),
        (lambda: Constraint(x, "a", Comparator.Le, ""), "^unsupported type for rhs in operation$"),
    ]:
        with pytest.raises(TypeError, match=message):
            use()


@pytest.mark.parametrize(
    ("name", "reason"),
    [
        ("", "cannot be empty strings"),
        ("½x", "must start with an alphabetical character, is ½"),
        ("<NN>", "must start with an alphabetical character, is <"),
        ("Infeasible", "cannot start with one of 'inf, nan', is Infeasible"),
        ("NaN", "cannot start with one of 'inf, nan', is NaN"),
        *[(name, None) for name in ["in", "index", "x y", "Überlauf", "ª1"]],
    ],
)
def test_names(xy, name, reason):
    if reason is None:
        assert Constraint(xy[0], 1, Comparator.Le, name).name == name
        return
    with pytest.raises(errors.IllegalConstraintNameError) as caught:
        Constraint(xy[0], 1, Comparator.Le, name)
    assert str(caught.value) == "Illegal constraint name: constraint names " + reason


def test_equality_ignores_the_name_and_sees_a_left_offset_moved_right(xy):
    x, y = xy
    assert Constraint(y, 1, Comparator.Le, "a") == (y <= 1) != (y >= 1) != (y >= 2) != 3
    model = vl.Model()
    model.add_constraint(x <= 1)
    model.substitute(x, y + 5)
    assert str(model.constraints) == "c0: y + 5 <= 1"
    for rhs, equal in [(1, False), (-4, True)]:
        plain = vl.ConstraintCollection()
        plain.add_constraint(y <= rhs, "c0")
        assert (model.constraints[0] == plain[0], model.constraints == plain) == (equal, equal)
        assert model.constraints.equal_contents(plain) is equal


def test_debug_text(xy):
    lines = repr(Constraint(xy[0], 1e16, Comparator.Ge, 'a"\n')).split("\n")
    assert lines[:2] == ["Constraint {", "    lhs: Expression {"]
    assert lines[-5:] == ["    },", "    rhs: 1e16,", "    comparator: Ge,", r'    name: "a\"\n",', "}"]


def test_removal_swaps_the_last_entry_in(constraints, xy):
    earlier = constraints.items()
    for key in ["c0", 7, "nope", 2]:
        constraints.remove(key)
    assert keys(constraints) == ["c3", "c1"]
    assert [c.rhs for c in constraints] == [constraints["c3"].rhs, constraints.get(True).rhs] == [3, 1]
    assert [key for key, _ in earlier] == ["c0", "c1", "c2", "c3"]
    constraints += xy[0] <= 9
    with pytest.raises(errors.DuplicateConstraintNameError, match=r"^duplicate constraint name used: c3$"):
        constraints += xy[0] <= 9


def test_a_given_name_renames_the_callers_constraint_once_it_is_added(constraints, xy):
    constraint = xy[1] >= 1
    constraints.add_constraint(constraint)
    assert (constraint.name, constraints[4].name) == (None, "c4")
    with pytest.raises(errors.DuplicateConstraintNameError):
        constraints += constraint, "c0"
    assert (constraint.name, len(constraints)) == (None, 5)
    constraints += constraint, "lower"
    assert (constraint.name, keys(constraints)[5]) == ("lower", "lower")
    assert constraints.ctypes() == [Comparator.Le, Comparator.Ge]


def test_assignment_keeps_the_key_and_the_constraints_own_name(constraints, xy):
    before = vl.Model()
    before.constraints = constraints
    constraints["c1"] = xy[0] <= 1
    assert (keys(constraints)[1], constraints[1].name, before.constraints[1].name) == ("c1", None, "c1")
    assert constraints == before.constraints and not constraints.equal_contents(before.constraints)


def test_bad_keys_and_operands(constraints, xy):
    constraint = xy[0] <= 1
    for use, error, message in [
        (lambda: constraints[4], IndexError, "^index '4' out of bounds for constraints of len 4$"),
        (lambda: constraints.__setitem__("k", constraint), IndexError, "^no constraint for key: k$"),
        (lambda: constraints[-1], TypeError, r"(?s)^argument 'n': .*ConstraintKey.*Int.*Str"),
        (lambda: constraints.__iadd__((constraint, 5)), TypeError, "^unsupported type for operation$"),
        (lambda: constraints.__iadd__((constraint,)), TypeError, "^unsupported type for operation$"),
    ]:
        with pytest.raises(error, match=message):
            use()


def test_equality_ignores_the_order_of_entries(xy):
    a, b = vl.ConstraintCollection(), vl.ConstraintCollection()
    for collection, names in [(a, "pq"), (b, "qp")]:
        for name in names:
            collection += xy[name == "p"] <= 1, name
    assert a == b and a.equal_contents(b)
    assert repr(a) == r'"p: y <= 1\nq: x <= 1"'
    model = vl.Model()
    model.add_constraint(xy[0] <= math.nan)
    assert model.constraints == model.constraints != a


def test_many_keys_stay_found_through_growth_and_removals(xy):
    collection, expected = vl.ConstraintCollection(), []
    for rhs in range(3000):
        collection += (xy[0] <= rhs, f"k{rhs}")
        expected.append(f"k{rhs}")
    for rhs in range(0, 3000, 3):  # each removal moves the last entry into the gap
        position = expected.index(f"k{rhs}")
        expected[position] = expected[-1]
        expected.pop()
        collection.remove(f"k{rhs}")
    assert keys(collection) == expected
    assert all(collection[key].rhs == int(key[1:]) for key in expected)
    for rhs in range(0, 3000, 3):
        with pytest.raises(errors.NoConstraintForKeyError):
            collection[f"k{rhs}"]

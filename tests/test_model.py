import math
import operator
import sys

import numpy as np
import pytest
from hypothesis import example, given
from hypothesis import strategies as st

import velmora as vl
from velmora import ConstraintType, ModelSpecs, Sense, Unbounded, Vtype, errors


@pytest.fixture
def model():
    model = vl.Model("m")
    x = model.add_variable("x")
    y = model.add_variable("y", Vtype.Integer, 0, 10)
    z = model.add_variable("z", Vtype.Real)
    model.add_variable("w", Vtype.Real, lower=Unbounded)
    model.objective = 2 * y - z + 5
    model.constraints += x + y <= 3
    return model


def test_text(model):
    assert str(model).split("\n") == [
        *["Model: m", "Minimize", "  2 * y - z + 5", "Subject To", "  c0: x + y <= 3"],
        *[
            "Bounds",
            "  0 <= y <= 10",
            "  0 <= z",
            "  w unbounded",
            "Binary",
            "  x",
            "Integer",
            "  y",
            "Real",
            "  z w",
        ],
    ]
    assert str(vl.Model(sense=Sense.Max)) == "Model: unnamed\nMaximize\n  "


def test_long_lines_wrap_at_80_columns():
    model = vl.Model()
    a, b, c = (model.add_variable(letter * 35) for letter in "abc")
    model.constraints += a + b + c <= 1
    assert str(model).split("\n")[4:] == [
        f"  c0: {a.name} + {b.name} ",
        f"    + {c.name} <= 1",
        "Binary",
        f"  {a.name} {b.name} ",
        f"  {c.name}",
    ]


@pytest.mark.parametrize(
    ("source", "text"),
    [
        ("x + 2 * y - 3 * z + 4", "x + 2 y - 3 z + 4"),
        ("-x - y - 4", "-1 x - 1 y - 4"),
        ("x - x - 5", "- 5"),
        ("x * y + 2 * x**2", "2 x ^ 2 + x * y"),
        ("3 * x - 2 * x * y - y * z", "3 x -2 x * y - 1 y * z"),
        ("x + x * y - x * y", "x + 0"),
        ("2 * x * y * z + x**3", "x * x * x + 2 x * y * z"),
    ],
)
def test_repr(source, text):
    model = vl.Model("m")
    variables = {name: model.add_variable(name, Vtype.Real) for name in "xyz"}
    model.objective = eval(source, dict(variables))
    model.constraints += variables["x"] <= 1
    assert repr(model) == f"Model(name=m, sense=Minimize, objective={text}, constraints=[x <= 1])"


def tree_text(expression):
    """The objective's text by the expression-tree printer: the trees of the parts, folded, then printed."""

    def number(value):
        return "NaN" if math.isnan(value) else np.format_float_positional(value, trim="-")

    def product(tree, names):
        for name in names:
            tree = ("mul", tree, ("var", name))
        return tree

    def fold(tree):
        kind = tree[0]
        if kind == "num":
            return ("num", 0.0) if tree[1] == 0 else tree
        if kind == "var":
            return tree
        left, right = fold(tree[1]), fold(tree[2])
        a, b = (side[1] if side[0] == "num" else None for side in (left, right))
        if a is not None and b is not None:  # no power of two numbers is made here
            return ("num", a + b if kind == "add" else a * b)
        if kind == "mul" and 0 in (a, b):
            return ("num", 0.0)
        if (kind, b) == ("pow", 0):
            return ("num", 1.0)
        if (kind, a) in (("add", 0), ("mul", 1)):
            return right
        if (kind, b) in (("add", 0), ("mul", 1), ("pow", 1)):
            return left
        return (kind, left, right)

    def text(tree):
        kind, left, right = (*tree, None)[:3]
        if kind == "num":
            return number(left) if left > 0 or math.isnan(left) else number(left).replace("-", "- ")
        if kind == "var":
            return left
        if kind == "add":
            pieces = [text(right), number(left[1])] if left[0] == "num" else [text(left), text(right)]
            return " + ".join(pieces).replace("+ -", "- ")
        if kind == "pow":
            return f"{text(left)} ^ {text(right)}"
        if left[0] == "num" and right[0] in ("var", "pow", "mul"):
            if right[0] == "var":
                return f"{number(left[1])} {right[1]}"
            if right[0] == "pow" or right[1][0] == "var":
                joint = " ^ " if right[0] == "pow" else " * "
                return f"{number(left[1])} {text(right[1])}{joint}{text(right[2])}"
            return f"{number(left[1])} * {text(right[1])} * {text(right[2])}"
        return f"{text(left)} * {text(right)}"

    def sum_of(trees):
        tree = ("num", 0.0)
        for each in trees:
            tree = ("add", tree, each)
        return text(fold(tree))

    parts = []
    linear = expression.linear_items()
    if any(c != 0 for _, c in linear):
        parts.append(sum_of(("mul", ("num", c), ("var", v.name)) for v, c in linear))
    if expression.has_quadratic():
        square = lambda u, v: ("pow", ("var", u), ("num", 2.0)) if u == v else ("mul", ("var", u), ("var", v))  # noqa: E731
        parts.append(
            sum_of(("mul", ("num", c), square(u.name, v.name)) for u, v, c in expression.quadratic_items())
        )
    if expression.has_higher_order():
        parts.append(
            sum_of(product(("num", c), [v.name for v in vs]) for vs, c in expression.higher_order_items())
        )
    if expression.get_offset() != 0:
        parts.append(text(("num", expression.get_offset())))
    return " + ".join(parts).replace("+ -", "-")


COEFFICIENTS = [0.0, -0.0, 1.0, -1.0, 2.5, -2.5, 1e-7, 1e21, math.nan, math.inf, -math.inf]


FACTORS = [(), (0,), (1,), (0, 0), (0, 1), (1, 2), (0, 0, 1), (0, 1, 2), (0, 1, 1, 2)]


@given(st.lists(st.tuples(st.sampled_from(COEFFICIENTS), st.sampled_from(FACTORS)), max_size=10))
@example([(1.0, (0,)), (2.5, (0, 1)), (-2.5, (0, 1))])  # a quadratic part without a term
def test_repr_writes_the_objective_as_its_expression_trees(terms):
    model = vl.Model()
    variables = [model.add_variable(name, Vtype.Integer) for name in "xyz"]
    for coefficient, factors in terms:
        term = coefficient
        for factor in factors:
            term = term * variables[factor]
        model.objective += term
    assert (
        repr(model)
        == f"Model(name=unnamed, sense=Minimize, objective={tree_text(model.objective)}, constraints=[])"
    )


def test_repr_of_a_large_objective():
    model = vl.Model()
    model.objective = vl.quicksum(model.add_variable(f"x{i}") for i in range(300_000))
    assert repr(model).endswith(" + x299999, constraints=[])")


def test_views_are_live_and_outlast_the_model(model):
    x = model.get_variable("x")
    objective, constraints = model.objective, model.constraints
    model.set_objective(x + 1, Sense.Max)
    model.add_objective(objective)
    model.objective *= objective
    model.constraints = vl.ConstraintCollection()
    assert (objective <= objective).rhs == 0
    assert (str(objective), len(constraints), model.sense) == ("12 * x + 4", 0, Sense.Max)
    other = vl.Model(env=model.environment)
    other.objective = objective
    objective += 1
    assert other.objective.get_offset() == 4


def test_variables_and_specs_count_what_occurs(model):
    assert [v.name for v in model.variables()] == ["x", "y", "z", "w"]
    assert [v.name for v in model.variables(active=True)] == ["y", "z"]
    assert (model.num_variables, model.vtypes()) == (3, [Vtype.Integer, Vtype.Real, Vtype.Binary])
    assert str(model.get_specs()) == (
        "ModelSpecs(sense=Minimize, vtype=Binary | Integer | Real, constraints=LessEqual, max_degree=1, "
        "max_constraint_degree=1, max_num_variables=3)"
    )


@pytest.mark.parametrize(
    ("specs", "fields"),
    [
        (
            ModelSpecs(),
            "sense=None, vtype=None, constraints=None, max_degree=None, max_constraint_degree=None",
        ),
        (
            ModelSpecs(Sense.Max, [Vtype.Spin, Vtype.Binary, Vtype.Spin], [ConstraintType.Inequality], 2, 0),
            "sense=Maximize, vtype=Binary | Spin, constraints=Inequality | LessEqual | GreaterEqual, "
            "max_degree=2, max_constraint_degree=0",
        ),
        (ModelSpecs(vtypes=[], constraints=[]), "sense=None, vtype=, constraints=, max_degree=None"),
    ],
)
def test_specs_text(specs, fields):
    assert str(specs).startswith(f"ModelSpecs({fields}, ")
    assert str(specs).endswith(", max_num_variables=None)")


def test_specs_of_a_bare_model_meet_every_limit_on_constraints():
    model = vl.Model(sense=Sense.Max)
    model.objective = 0 * model.add_variable("x") + 3
    model.add_variable("unused", Vtype.Real)
    specs = model.get_specs()
    assert str(specs) == (
        "ModelSpecs(sense=Maximize, vtype=Binary, constraints=, max_degree=0, max_constraint_degree=0, "
        "max_num_variables=1)"
    )
    assert specs.satisfies(ModelSpecs(constraints=[], max_constraint_degree=0, max_degree=0))
    assert ModelSpecs(vtypes=[]).vtypes == [] and specs.constraints == []


@pytest.mark.parametrize(
    ("field", "met", "unmet"),
    [
        ("sense", Sense.Min, Sense.Max),
        ("vtypes", [Vtype.Real, Vtype.Spin, Vtype.Integer, Vtype.Binary], []),
        ("constraints", [ConstraintType.Inequality], [ConstraintType.Equality]),
        ("max_degree", 1, 0),
        ("max_constraint_degree", 1, 0),
        ("max_num_variables", 3, 2),
    ],
)
def test_satisfies(model, field, met, unmet):
    assert model.satisfies(ModelSpecs(**{field: met}))
    assert not model.satisfies(ModelSpecs(**{field: unmet}))
    assert not ModelSpecs().satisfies(ModelSpecs(**{field: met}))
    assert (getattr(ModelSpecs(**{field: unmet}), field), getattr(ModelSpecs(), field)) == (unmet, None)


def test_substitution_removes_the_target_unless_the_replacement_holds_it(model):
    x, y, z, _ = model.variables()
    model.substitute(y, y + 1)
    model.substitute(x, 1 - z)
    assert [v.name for v in model.variables()] == ["y", "z", "w"]
    assert (str(model.objective), str(model.constraints)) == ("2 * y - z + 7", "c0: y - z + 2 <= 3")


def test_a_failed_substitution_changes_nothing(model):
    twin = model.deep_clone()
    model.add_constraint(twin.constraints[0], "twin")
    before = str(model)
    y, z = model.get_variable("y"), model.get_variable("z")
    for target, replacement in [(y, twin.get_variable("z")), (twin.get_variable("y"), z)]:
        with pytest.raises(errors.DifferentEnvsError):
            model.substitute(target, replacement)
    assert str(model) == before


def collection_of(constraint):
    collection = vl.ConstraintCollection()
    collection += constraint
    return collection


@pytest.mark.parametrize(
    "store",
    [
        lambda model, e: setattr(model, "objective", e),
        lambda model, e: model.set_objective(e, Sense.Max),
        lambda model, e: setattr(model, "constraints", collection_of(e <= 1)),
        lambda model, e: model.add_constraint(e <= 1),
        lambda model, e: model.constraints.add_constraint(e <= 1),
        lambda model, e: operator.iadd(model.constraints, e <= 1),
        lambda model, e: operator.setitem(model.constraints, 0, e <= 1),
    ],
)
def test_a_model_takes_expressions_of_a_twin_but_not_of_a_stranger(model, store):
    twin = model.deep_clone()
    before = str(model)
    strangers = [
        vl.Model().add_variable("p"),
        vl.Model().add_variable("x", Vtype.Spin),
        twin.add_variable("new"),
    ]
    for stranger in strangers:
        with pytest.raises(errors.VariablesFromDifferentEnvsError):
            store(model, 7 * stranger)
    assert str(model) == before
    store(model, 7 * twin.get_variable("x"))
    twin.substitute(twin.get_variable("x"), twin.get_variable("y"))
    twin.add_variable("q")  # in the slot of x
    assert "7 * x" in str(model)


def test_a_twin_objective_cannot_bring_in_a_stranger_later(model):
    twin = model.deep_clone()
    model.objective = twin.objective
    with pytest.raises(errors.VariablesFromDifferentEnvsError):
        model.objective += twin.add_variable("new")


def test_a_deep_clone_is_equal_in_contents_and_independent(model):
    model.substitute(model.get_variable("x"), model.get_variable("z"))
    clone = model.deep_clone()
    assert clone != model and clone.equal_contents(model)
    assert clone.add_variable("again").id == 0
    clone.objective *= 2
    assert "again" not in model.environment and str(model.objective) == "2 * y - z + 5"


@pytest.mark.parametrize(
    "change",
    [
        lambda model: setattr(model, "name", "other"),
        lambda model: model.set_sense(Sense.Max),
        lambda model: operator.iadd(model.objective, 1),
        lambda model: operator.iadd(model.objective, 0 * model.get_variable("w")),
        lambda model: model.constraints.remove(0),
    ],
)
def test_every_difference_makes_models_unequal(model, change):
    other = vl.Model("m", env=model.environment)
    other.objective, other.constraints = model.objective, model.constraints
    assert other == model
    change(other)
    assert other != model and not other.equal_contents(model)


class TestMetadata:
    def test_is_shared_with_the_model_but_not_with_its_clone(self, model):
        metadata = vl.ModelMetadata()
        model._metadata = metadata
        metadata["k"] = [1]
        metadata.set_item("gone", 2)
        del metadata["gone"], metadata["never"]
        assert (model._metadata.to_dict(), "k" in metadata, metadata["gone"]) == ({"k": [1]}, True, None)
        assert len(model.deep_clone()._metadata) == 0

    def test_text_wraps_and_survives_a_failing_value(self, monkeypatch):
        class Broken:
            def __str__(self):
                raise ValueError

        reported = []
        monkeypatch.setattr(sys, "unraisablehook", reported.append)
        metadata = vl.ModelMetadata()
        for key, value in [("a", "x" * 60), ("b", 1), ("c", Broken()), ("d", metadata)]:
            metadata[key] = value
        assert str(metadata) == (
            f"{{'a': '{'x' * 60}', 'b': '1',\n  'c': '<unprintable Broken object>', 'd': '{{...}}'}}"
        )
        assert len(reported) == 1
        del metadata["d"]

    def test_a_value_may_use_the_map_while_it_is_released(self):
        metadata = vl.ModelMetadata()

        class Parting:
            def __del__(self):
                metadata["count"] = (metadata["count"] or 0) + 1

        metadata["k"] = Parting()
        metadata["k"] = Parting()
        del metadata["k"]
        assert metadata.to_dict() == {"count": 2}

    def test_a_value_may_use_the_model_while_its_map_is_replaced(self, model):
        class Parting:
            def __del__(self):
                model._metadata["owner"] = model.name

        model._metadata["k"] = Parting()
        model._metadata = vl.ModelMetadata()
        assert model._metadata.to_dict() == {"owner": model.name}

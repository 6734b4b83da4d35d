from math import inf, nan

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import velmora as vl
from blob_messages import as_bytes, pb, wrap
from lp_contents import contents, rows
from velmora import Sense, Unbounded, Vtype, errors
from velmora.translator import LpTranslator

write = LpTranslator.from_zu


def refusal(model, filepath=None):
    with pytest.raises(errors.TranslationError) as caught:
        write(model, filepath)
    return str(caught.value).removeprefix("error encountered during translation: ")


def section(model, title):
    """The lines from `title` up to the next one that is not indented."""
    lines = write(model).split(f"\n{title}\n")[1].split("\n")
    return lines[: next(i for i, line in enumerate(lines) if line[:1].isalpha())]


def reals(*names):
    model = vl.Model("m")
    return model, *(model.add_variable(name, Vtype.Real) for name in names)


def test_whole_text():
    model, x = reals("x")
    y, b = model.add_variable("y", Vtype.Integer, 0, 10), model.add_variable("b")
    model.objective = 3 * x + 2 * x * y + 5
    model.constraints += x + y <= 4
    model.constraints += b - x >= 0
    assert write(model).split("\n") == [
        *["\\ Model m", "\\ Problem name: m", "", "Minimize", " [ 4 x * y ] / 2 +  3 x + 0 b + 5"],
        *["Subject To", " c0: 1 x + 1 y <= 4", " c1: - 1 x + 1 b >= 0", "Bounds", " x >= 0", " 0 <= y <= 10"],
        *["Binaries", "b", "Generals", "y", "End", ""],
    ]


def test_empty_sections_and_unused_variables():
    model = vl.Model("a\nb\rc", Sense.Max)
    b, _ = model.add_variable("b"), model.add_variable("unused")
    start = "\\ Model a b c\n\\ Problem name: a b c\n\nMaximize\n"
    assert write(model) == start + "\nSubject To\n\nBounds\n\n\nEnd\n"
    model.objective = -2 * b
    assert write(model) == start + " - 2 b\nSubject To\n\nBounds\n\nBinaries\nb\n\nEnd\n"
    model.add_variable("k", Vtype.Integer)
    assert write(model).endswith("Bounds\n k >= 0\nBinaries\nb\n\nEnd\n")


@pytest.mark.parametrize(
    ("build", "objective", "constraint"),
    [
        (lambda x, y: 0 * x - 5, " - 5", " <= 6"),
        (lambda x, y: 3 * x * y, " [ 6 x * y ] / 2", "[ 3 x * y ] <= 1"),
        (
            lambda x, y: -x * x + y * y - 3 * y,
            " [ - 2 x * x + 2 y * y ] / 2 +  - 3 y",
            "[ - 1 x * x + 1 y * y ] +  - 3 y <= 1",
        ),
        (lambda x, y: 1e-7 * x - 1e21 * y, f" 0.0000001 x - {10**21} y", f"0.0000001 x - {10**21} y <= 1"),
        (lambda x, y: x + x * y * y + x * y - x - x * y * y - x * y + y, " 1 y", "1 y <= 1"),
    ],
)
def test_expression_forms(build, objective, constraint):
    model, x, y = reals("x", "y")
    model.objective = build(x, y)
    assert section(model, "Minimize") == [objective]
    model.constraints += build(x, y) <= 1
    assert section(model, "Subject To") == [f" c0: {constraint}"]


@pytest.mark.parametrize(
    ("objective", "constraint", "written"),
    [
        (lambda b, c, k, y: 0 * b + y, None, " 1 y + 0 b"),
        (lambda b, c, k, y: 0 * c * y + y, None, " 1 y + 0 c"),
        (lambda b, c, k, y: 0 * b * c * k + y, None, " 1 y + 0 b + 0 c"),
        (lambda b, c, k, y: b - b, None, " + 0 b"),
        (lambda b, c, k, y: 0 * k + y, None, " 1 y"),
        (lambda b, c, k, y: 0 * b * c + y, lambda b, c, k, y: 2 * c + y <= 1, " 1 y + 0 c + 0 b"),
    ],
)
def test_binaries_held_only_by_zero_terms_stand_in_the_objective(objective, constraint, written):
    """SCIP refuses a name under Binaries that no term names; an Integer or Real has its bounds line."""
    model = vl.Model()
    vtypes = {"b": Vtype.Binary, "c": Vtype.Binary, "k": Vtype.Integer, "y": Vtype.Real}
    xs = [model.add_variable(name, vtype) for name, vtype in vtypes.items()]
    model.objective = objective(*xs)
    if constraint:
        model.add_constraint(constraint(*xs))
    assert section(model, "Minimize") == [written]


def test_long_lines_are_packed():
    model = vl.Model()
    names = ["a" * 89, "b" * 44, "c" * 44, "d" * 36]
    a, b, c, d = (model.add_variable(name) for name in names)
    model.objective = a + b + c - d
    assert section(model, "Minimize") == [
        " ",
        f" 1 {names[0]}",
        f" + 1 {names[1]}",
        f" + 1 {names[2]} - 1 {names[3]}",
    ]
    assert write(model).endswith(f"Binaries\n\n{names[0]}\n{names[1]} {names[2]}\n{names[3]}\n\nEnd\n")
    model.objective = b * d + c
    assert section(model, "Minimize") == [f" [ 2 {names[1]} * {names[3]}", f" ] / 2 +  1 {names[2]}"]
    model.objective = d * b + a
    assert section(model, "Minimize")[1] == " ] / 2 +"


def test_bounds():
    model = vl.Model()
    model.add_variable("a", Vtype.Real, Unbounded, 5)
    model.add_variable("b", Vtype.Integer, Unbounded)
    model.add_variable("c", Vtype.Real, -0.5, inf)
    assert section(model, "Bounds") == [" -inf <= a <= 5", " b free", " -0.5 <= c <= inf", ""]


def test_substitution_leaves_no_constant_and_no_ghost():
    model, x, y = reals("x", "y")
    model.constraints += 2 * x + y <= 10
    model.substitute(x, y + 3)
    assert section(model, "Subject To") == [" c0: 3 y <= 4"]
    assert section(model, "Bounds") == [" y >= 0", ""]


def test_variable_removed_through_another_model(env):
    model, x, y = reals("x", "y")
    model.constraints += 0 * x + y <= 1
    vl.Model().substitute(x, 1 * y)
    assert "GHOST" not in write(model)
    z = model.add_variable("z", Vtype.Real)
    model.objective = 2 * z
    vl.Model().substitute(z, 1 * y)
    assert refusal(model) == "cannot create an LP file from a model that uses a removed variable"


def test_replaced_constraint_is_written_under_its_key():
    model, x = reals("x")
    model.add_constraint(x <= 1, "cap")
    model.constraints["cap"] = x <= 2
    assert section(model, "Subject To") == [" cap: 1 x <= 2"]


def test_what_the_format_cannot_hold():
    model, x = reals("x")
    model.add_variable("unused", Vtype.Spin)
    assert refusal(model) == "LP files cannot contain variables of type SPIN"
    model.constraints += x**3 <= 1
    assert refusal(model) == "cannot create an LP file from a model with higher order terms"


@pytest.mark.parametrize(
    "spoil",
    [
        lambda model, x: model.set_objective(x + inf),
        lambda model, x: model.set_objective(1e308 * x * x),
        lambda model, x: model.set_objective(1e308 * x + 1e308 * x),
        lambda model, x: model.add_constraint(nan * x <= 1),
        lambda model, x: model.add_constraint(x <= nan),
        lambda model, x: model.add_variable("y", Vtype.Real, 0, nan),
    ],
)
def test_numbers_that_would_not_read_back(spoil):
    model, x = reals("x")
    spoil(model, x)
    assert refusal(model).startswith("cannot create an LP file from a model with the number ")


@pytest.mark.parametrize(
    "name", ["a\nEnd", "a\rb", "a: b", "a\\b", "x <= 3 d", "x=inf d", "End of day", "end-1"]
)
def test_constraint_names_that_would_inject_content(name):
    model, x = reals("x")
    model.add_constraint(x <= 1, name)
    assert refusal(model).startswith("constraint name cannot be a label in an LP file: ")


@pytest.mark.parametrize("kind", ["binary", "real"])
@pytest.mark.parametrize("name", ["", "1a", "a b", "x\ny", "é"])
def test_variable_names_that_only_a_blob_can_hold_are_refused(name, kind):
    """Names that the reader would split, drop or refuse, with which no variable can be created."""
    variables = {"binary": [0, 1], "binary_names": ["y", name]}
    if kind == "real":
        variables = {"binary": [0], "binary_names": ["y"], "real": [1], "real_names": [name]}
        variables |= {"real_bounds_bounded_lower": [False], "real_bounds_bounded_upper": [False]}
    environment = pb.SerEnvironment(varcount=2, variables_len=2, **variables)
    objective = pb.SerExpression(num_variables=2, active=[True, True], linear=[1.0, 2.0])
    stored = pb.SerModel(
        objective=as_bytes(objective), environment=as_bytes(environment), name="m", sense="Minimize"
    )
    assert refusal(vl.Model.decode(wrap(stored))).startswith("variable creation failed: Variable names must ")


def test_unusual_constraint_names_read_back():
    model, x = reals("x")
    names = ["end", "st", "max load", "x<=3", "a=b", "flow[1,2]", "größe", "c ", "Subject To"]
    for name in names:
        model.add_constraint(x <= 1, name)
    assert list(rows(LpTranslator.to_zu(write(model)))) == names


@pytest.mark.parametrize("names", ["end", "St", "bin", "inf", "subject to"])
@pytest.mark.parametrize("vtype", [Vtype.Binary, Vtype.Integer])
def test_variables_named_like_keywords(names, vtype):
    model = vl.Model()
    model.objective = vl.quicksum(1 * model.add_variable(name, vtype) for name in names.split())
    assert refusal(model).endswith(f"a keyword of the LP format: {names}")


def test_files(tmp_path):
    model, x = reals("x")
    path = tmp_path / "model.lp"
    for filepath in (path, str(path)):
        path.write_text("old" * 1000)
        assert write(model, filepath=filepath) is None
        assert path.read_text() == write(model)
    assert refusal(model, tmp_path / "no" / "folder") == "No such file or directory"
    assert refusal(model, f"{path}\0") == "Invalid argument"
    assert refusal(model, "/dev/full") == "No space left on device"
    for filepath in (3, bytes(path)):
        with pytest.raises(TypeError, match=r"^argument 'filepath': "):
            write(model, filepath)

    before = path.read_text()
    model.objective = x**3
    refusal(model, path)
    assert path.read_text() == before


NUMBERS = st.floats(-1e300, 1e300) | st.integers(-3, 3)
SIDES = NUMBERS | st.just(Unbounded)
NAMES = ["x", "e1", "E", "free", "bin_1", "end1", "x,1", "start", "inflow", "a" * 90]


@st.composite
def models(draw):
    model = vl.Model(
        draw(st.sampled_from(["MyModel", "", "a: b \\ c"])), draw(st.sampled_from([Sense.Min, Sense.Max]))
    )
    xs = []
    for name in draw(st.lists(st.sampled_from(NAMES), min_size=1, unique=True)):
        vtype = draw(st.sampled_from([Vtype.Binary, Vtype.Integer, Vtype.Real]))
        xs.append(
            model.add_variable(name, vtype, *([] if vtype == Vtype.Binary else [draw(SIDES), draw(SIDES)]))
        )

    def expression():
        total = 0 * xs[0] + draw(NUMBERS)
        for factors in draw(st.lists(st.lists(st.sampled_from(xs), min_size=1, max_size=2), max_size=6)):
            total += draw(NUMBERS) * (factors[0] * factors[1] if len(factors) == 2 else factors[0])
        return total

    model.objective = expression()
    for comparison in draw(st.lists(st.sampled_from(["__le__", "__ge__", "__eq__"]), max_size=3)):
        model.constraints += getattr(expression(), comparison)(draw(NUMBERS))
    model.constraints += vl.quicksum(xs) <= inf
    return model


@settings(deadline=None)
@given(models())
def test_round_trip_is_exact(model):
    assert contents(LpTranslator.to_zu(write(model))) == contents(model)

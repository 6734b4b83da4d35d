"""LP files between us and HiGHS, SCIP and dimod, in both directions."""

import os
import random
from math import copysign, inf

import dimod
import highspy
import pyscipopt
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import velmora as vl
from lp_contents import columns, rows, terms
from velmora import Sense, Unbounded, Vtype
from velmora.translator import LpTranslator


def highs_from(path):
    highs = highspy.Highs()
    highs.silent()
    assert highs.readModel(str(path)) != highspy.HighsStatus.kError
    return highs


def scip_from(path):
    scip = pyscipopt.Model()
    scip.hideOutput()
    scip.readProblem(str(path))
    return scip


def highs_optimum(path):
    highs = highs_from(path)
    highs.run()
    assert highs.getModelStatus() == highspy.HighsModelStatus.kOptimal
    return highs.getObjectiveValue()


def scip_optimum(path):
    scip = scip_from(path)
    scip.optimize()
    assert scip.getStatus() == "optimal"
    return scip.getObjVal()


@pytest.fixture
def written(tmp_path):
    def write(model):
        LpTranslator.from_zu(model, tmp_path / "ours.lp")
        return tmp_path / "ours.lp"

    return write


def mixed_model(seed):
    """Every kind of bound and comparator, names that begin like keywords, and lines long enough to wrap."""
    generator = random.Random(seed)
    model = vl.Model("mixed", Sense.Max if seed % 2 else Sense.Min)
    ranges = [
        (0, 10),
        (0, Unbounded),
        (2, Unbounded),
        (Unbounded, 3),
        (Unbounded, Unbounded),
        (-5, -1),
        (4, 4),
    ]
    xs = [model.add_variable(f"bin_{i}") for i in range(40)]
    for stem, vtype in [("st", Vtype.Real), ("gen", Vtype.Integer)]:
        xs += [model.add_variable(f"{stem}{i}", vtype, *sides) for i, sides in enumerate(ranges)]

    def weighted(variables):
        return vl.quicksum(generator.choice([-3, -1, 2**-16, 0.5, 7, 2**20]) * x for x in variables)

    model.objective = weighted(xs) - 2.5
    model.add_constraint(weighted(xs) <= 100, "start")
    model.add_constraint(weighted(generator.sample(xs, 5)) >= -0.25, "maxflow")
    model.add_constraint(weighted(generator.sample(xs, 5)) == 1, "balance")
    return model


@pytest.mark.parametrize("seed", range(4))
@pytest.mark.parametrize(
    "rewrite",
    [
        lambda source, target: highs_from(source).writeModel(str(target)),
        lambda source, target: scip_from(source).writeProblem(str(target), verbose=False),
    ],
    ids=["HiGHS", "SCIP"],
)
def test_a_solver_reads_our_file_and_we_read_its_own(rewrite, seed, written, tmp_path):
    model = mixed_model(seed)
    rewrite(written(model), tmp_path / "theirs.lp")
    copy = LpTranslator.to_zu(tmp_path / "theirs.lp")
    assert copy.sense == model.sense
    assert terms(copy.objective) == terms(model.objective)
    assert rows(copy) == rows(model)
    assert columns(copy) == columns(model)


def test_dimod_reads_our_text_and_we_read_its_own():
    model = mixed_model(0)
    b, k, n = (model.get_variable(name) for name in ("bin_0", "gen0", "gen5"))
    # The first linear term after the quadratic block is negative: "] / 2 +  - 9.5 bin_0".
    model.objective += 3 * b * k - n * n - 10 * b
    model.add_constraint(b * n - 2 * k * k - 3 * b <= 8, "curved")
    copy = LpTranslator.to_zu(dimod.lp.dumps(dimod.lp.loads(LpTranslator.from_zu(model))))
    assert terms(copy.objective) == terms(model.objective)
    assert rows(copy) == rows(model)

    # dimod has a large number in place of a missing bound.
    def widened(bound):
        return bound * inf if abs(bound) > 1e15 else bound

    assert {name: (kind, *map(widened, sides)) for name, (kind, *sides) in columns(copy).items()} == columns(
        model
    )


@pytest.mark.parametrize("optimum", [highs_optimum, scip_optimum])
def test_optimum_below_zero_after_a_substitution(optimum, written):
    model = vl.Model()
    x, y = model.add_variable("x", Vtype.Real, Unbounded, 5), model.add_variable("y", Vtype.Integer, 0, 3)
    z = model.add_variable("z", Vtype.Real)
    model.objective = x + 0.5 * y + 1
    model.constraints += x + z >= -2
    model.substitute(z, y + 4)
    assert optimum(written(model)) == pytest.approx(-6.5)


@pytest.mark.parametrize("optimum", [highs_optimum, scip_optimum])
def test_quadratic_optimum(optimum, written, tmp_path):
    model = vl.Model()
    x, y = (model.add_variable(name, Vtype.Real, -10, 10) for name in "xy")
    model.objective = (x - 3) ** 2 + (x + y) ** 2 + y * y
    assert optimum(written(model)) == pytest.approx(3, abs=1e-4)

    highs_from(written(model)).writeModel(str(tmp_path / "highs.lp"))
    assert terms(LpTranslator.to_zu(tmp_path / "highs.lp").objective) == terms(model.objective)
    # SCIP writes the quadratic part as a constraint.
    scip_from(written(model)).writeProblem(str(tmp_path / "scip.lp"), verbose=False)
    assert scip_optimum(written(LpTranslator.to_zu(tmp_path / "scip.lp"))) == pytest.approx(3, abs=1e-4)


def highs_contents(path):
    """The sense, objective, rows and columns as `LpTranslator.to_zu` would give them; None if refused."""
    highs = highspy.Highs()
    highs.silent()
    if highs.readModel(str(path)) == highspy.HighsStatus.kError or highs.getModel().hessian_.dim_:
        return None
    lp = highs.getLp()
    names = list(lp.col_names_)
    objective = {name: cost for name, cost in zip(names, lp.col_cost_, strict=True) if cost}
    if lp.offset_:
        objective[""] = lp.offset_
    matrix = [{} for _ in range(lp.num_row_)]
    columns_first = lp.a_matrix_.format_ == highspy.MatrixFormat.kColwise
    for outer in range(len(lp.a_matrix_.start_) - 1):
        for k in range(lp.a_matrix_.start_[outer], lp.a_matrix_.start_[outer + 1]):
            row, column = (
                (lp.a_matrix_.index_[k], outer) if columns_first else (outer, lp.a_matrix_.index_[k])
            )
            matrix[row][names[column]] = lp.a_matrix_.value_[k]
    integral = list(lp.integrality_) or [highspy.HighsVarType.kContinuous] * len(names)
    return (
        Sense.Max if lp.sense_ == highspy.ObjSense.kMaximize else Sense.Min,
        objective,
        [
            ({name: c for name, c in row.items() if c}, *sides)
            for row, *sides in zip(matrix, lp.row_lower_, lp.row_upper_, strict=True)
        ],
        {
            name: (kind != highspy.HighsVarType.kContinuous, lower, upper)
            for name, kind, lower, upper in zip(names, integral, lp.col_lower_, lp.col_upper_, strict=True)
        },
    )


def scip_contents(path):
    scip = pyscipopt.Model()
    # Its complaints about a text then reach `sys.stderr`, where the test runner holds them.
    scip.redirectOutput()
    scip.hideOutput()
    try:
        scip.readProblem(str(path))
    except OSError:
        return None
    if not all(constraint.isLinear() for constraint in scip.getConss()):
        return None

    def side(value):
        return copysign(inf, value) if abs(value) >= scip.infinity() else value

    objective = {x.name: x.getObj() for x in scip.getVars() if x.getObj()}
    if scip.getObjoffset():
        objective[""] = scip.getObjoffset()
    return (
        Sense.Max if scip.getObjectiveSense() == "maximize" else Sense.Min,
        objective,
        [
            (
                {name: c for name, c in scip.getValsLinear(constraint).items() if c},
                side(scip.getLhs(constraint)),
                side(scip.getRhs(constraint)),
            )
            for constraint in scip.getConss()
        ],
        {
            x.name: (x.vtype() != "CONTINUOUS", side(x.getLbOriginal()), side(x.getUbOriginal()))
            for x in scip.getVars()
        },
    )


def our_contents(model):
    sides = {"<=": lambda rhs: (-inf, rhs), ">=": lambda rhs: (rhs, inf), "=": lambda rhs: (rhs, rhs)}
    objective = {name: c for name, c in terms(model.objective).items() if c}
    return (
        model.sense,
        objective if all("*" not in name for name in objective) else None,
        [
            ({name: c for name, c in lhs.items() if c}, *sides[sign](rhs))
            for lhs, sign, rhs in rows(model).values()
        ],
        {name: (kind != "R", lower, upper) for name, (kind, lower, upper) in columns(model).items()},
    )


def agree(first, second):
    """Equal, apart from the columns that only one of the two knows."""
    shared = first[3].keys() & second[3].keys()
    return first[:3] == second[:3] and all(first[3][name] == second[3][name] for name in shared)


LP_NAMES = ["x", "y", "e", "e1", "E2", "free", "st1", "bin_a", "endx", "inf2"]
LP_NUMBERS = ["2", "3.5", ".5", "5.", "1e2", "1E-2", "2e+1", "0", "10"]
LP_GAPS = ["", " ", "  ", "\t"]


@st.composite
def lp_texts(draw):
    """Linear LP text as people write it, with the spellings on which readers are known to part."""

    def pick(options):
        return draw(st.sampled_from(options))

    def expression():
        text = ""
        for i in range(draw(st.integers(1, 4))):
            sign = pick(["+", "-", ""] if i == 0 else ["+", "-"])
            coefficient = pick(["", *LP_NUMBERS]) + pick(LP_GAPS)
            text += pick(LP_GAPS) + sign + pick(LP_GAPS) + coefficient + pick(LP_NAMES) + pick(LP_GAPS)
        return text.replace(" ", "\n ", 1) if draw(st.booleans()) else text

    lines = [pick(["", "\\ Problem name: p", "\\Model q"])]
    lines.append(pick(["Minimize", "Maximize", "MINIMIZE", "min", "max", "Minimum"]))
    lines.append(
        pick(LP_GAPS) + pick(["obj: ", "", "OBJ : ", "end:\n"]) + expression() + pick(["", " \\ note"])
    )
    lines.append(pick(["Subject To", "st", "s.t.", "SUBJECT TO", "such that"]))
    for i in range(draw(st.integers(0, 3))):
        label = pick([f"c{i}:", f"c{i} :", "", f"r_{i}: ", "Bounds :\n", "end:\n"])
        comparator = pick(["<=", ">=", "=", "\n<=", "\n="])
        rhs = pick(["", "-", "+", "- "]) + pick(LP_NUMBERS)
        lines.append(pick(LP_GAPS) + label + expression() + pick(LP_GAPS) + comparator + pick(LP_GAPS) + rhs)
    bounds = [pick(["Bounds", "bounds"])]
    for _ in range(draw(st.integers(0, 3))):
        x, a, b = pick(LP_NAMES), pick(LP_NUMBERS), pick(LP_NUMBERS)
        forms = [
            f"{x} <= {a}",
            f"{x} >= -{a}",
            f"-{a} <= {x} <= {b}",
            f"{x} free",
            f"{x} = {a}",
            f"{a} <= {x}",
        ]
        forms += [f"{x}<={a}", f"{x} >= -inf", f"-inf <= {x} <= {a}", f"{x} >= -infinity", f"{x} Free"]
        bounds.append(pick(LP_GAPS) + pick(forms))
    types = []
    for headers in (["General", "Generals", "Integers"], ["Binary", "Binaries", "bin"]):
        if draw(st.booleans()):
            types += [pick(headers), " " + " ".join(draw(st.lists(st.sampled_from(LP_NAMES), max_size=2)))]
    # Solvers write the bounds first, but read them in either place.
    lines += [*bounds, *types] if draw(st.booleans()) else [*types, *bounds]
    return "\n".join([*lines, pick(["End", "end", "END"]), ""])


@settings(max_examples=300, deadline=None)
@given(text=lp_texts())
def test_where_highs_and_scip_agree_we_read_the_same_or_refuse(text, tmp_path_factory):
    path = tmp_path_factory.getbasetemp() / f"agree-{os.getpid()}.lp"
    path.write_text(text)
    highs, scip = highs_contents(path), scip_contents(path)
    if highs is None or scip is None or not agree(highs, scip):
        return
    try:
        ours = our_contents(LpTranslator.to_zu(text))
    except vl.errors.TranslationError:
        return
    assert agree(ours, highs)


def random_model(seed):
    """Every type, kind of bound and comparator, with zero, cancelled and quadratic terms."""
    generator = random.Random(seed)
    model = vl.Model(f"m{seed}", generator.choice([Sense.Min, Sense.Max]))

    # Both solvers drop numbers within 1e-9 of zero; HiGHS refuses a coefficient from 1e15 up, and both take
    # 1e20 for infinity. The numbers keep between.
    def number():
        if generator.random() < 0.3:
            return generator.uniform(-100, 100)
        return generator.choice([0, 1, -1, 2, -3.5, 0.1, 1 / 3, 1e-7, 2**20])

    def sides():
        low, high = sorted(generator.choice([number(), generator.randint(-5, 5)]) for _ in range(2))
        kinds = [
            [],
            [low, high],
            [low, low],
            [low, Unbounded],
            [Unbounded, high],
            [Unbounded] * 2,
            [-inf, inf],
        ]
        return generator.choice(kinds)

    names = ["x", "e1", "E", "bin_a", "free1", "inflow", "a,b", "gen2", "nan1", "k" * 40, "v_7", "ex"]
    xs = []
    for name in generator.sample(names, generator.randint(1, 8)):
        vtype = generator.choice([Vtype.Binary, Vtype.Integer, Vtype.Real] * 10 + [Vtype.Spin])
        xs.append(model.add_variable(name, vtype, *(sides() if vtype in (Vtype.Integer, Vtype.Real) else [])))

    def expression(quadratic):
        total = number() * generator.choice(xs) + generator.choice([0, number()])
        for _ in range(generator.randint(0, 5)):
            x, y = generator.choice(xs), generator.choice(xs)
            total += number() * (x * y if generator.random() < quadratic else x)
        if generator.random() < 0.2:
            x = generator.choice(xs)
            total += x - x
        return total

    model.objective = expression(0.4)
    for i in range(generator.randint(0, 3)):
        lhs, rhs = expression(0.4 if generator.random() < 0.15 else 0), number()
        constraint = generator.choice([lhs <= rhs, lhs >= rhs, lhs == rhs])
        model.add_constraint(constraint, *generator.choice([[], [f"r{i}"]]))
    return model


def reading(sense, objective, row_list, column_list):
    """What a reader made of a file, in one shape for us and both solvers: terms of one key are added, and
    zeros dropped."""

    def polynomial(pairs):
        found = {}
        for key, c in pairs:
            found[key] = found.get(key, 0.0) + c
        return {key: c for key, c in found.items() if c}

    return (
        sense,
        polynomial(objective),
        [(name, polynomial(lhs), lower, upper) for name, lhs, lower, upper in row_list],
        {name: (integral, lower, upper) for name, integral, lower, upper in column_list},
    )


def our_reading(model):
    """The model as a solver should read our file: left constants move right, unused binaries go and unused
    integers become real, as no type list names them."""
    sides = {"<=": lambda rhs: (-inf, rhs), ">=": lambda rhs: (rhs, inf), "=": lambda rhs: (rhs, rhs)}
    used = {x.name for e in [model.objective, *(c.lhs for c in model.constraints)] for x in e.variables()}
    return reading(
        model.sense,
        terms(model.objective).items(),
        [
            (name, [(x, c) for x, c in lhs.items() if x], *sides[sign](rhs - lhs.get("", 0.0)))
            for name, (lhs, sign, rhs) in rows(model).items()
        ],
        [
            (name, kind != "R" and name in used, lower, upper)
            for name, (kind, lower, upper) in columns(model).items()
            if kind != "B" or name in used
        ],
    )


def product(*names):
    return "*".join(sorted(names))


def highs_reading(path):
    """HiGHS holds the quadratic objective as the lower triangle of the Hessian Q in c x + x Q x / 2."""
    highs = highspy.Highs()
    highs.silent()
    if highs.readModel(str(path)) == highspy.HighsStatus.kError:
        return None
    lp, hessian = highs.getLp(), highs.getModel().hessian_
    names = list(lp.col_names_)
    objective = [*zip(names, lp.col_cost_, strict=True), ("", lp.offset_)]
    for column in range(hessian.dim_):
        for k in range(hessian.start_[column], hessian.start_[column + 1]):
            row, value = hessian.index_[k], hessian.value_[k]
            objective.append((product(names[row], names[column]), value / 2 if row == column else value))
    assert lp.a_matrix_.format_ == highspy.MatrixFormat.kColwise
    matrix = [[] for _ in range(lp.num_row_)]
    for column, name in enumerate(names):
        for k in range(lp.a_matrix_.start_[column], lp.a_matrix_.start_[column + 1]):
            matrix[lp.a_matrix_.index_[k]].append((name, lp.a_matrix_.value_[k]))
    integral = list(lp.integrality_) or [highspy.HighsVarType.kContinuous] * len(names)
    return reading(
        Sense.Max if lp.sense_ == highspy.ObjSense.kMaximize else Sense.Min,
        objective,
        list(zip(lp.row_names_, matrix, lp.row_lower_, lp.row_upper_, strict=True)),
        [
            (name, kind == highspy.HighsVarType.kInteger, lower, upper)
            for name, kind, lower, upper in zip(names, integral, lp.col_lower_, lp.col_upper_, strict=True)
        ],
    )


def scip_reading(path):
    """SCIP minimises or maximises a new variable that a constraint ties to the quadratic objective."""
    scip = pyscipopt.Model()
    scip.hideOutput()
    scip.readProblem(str(path))

    def side(value):
        return copysign(inf, value) if abs(value) >= scip.infinity() else value

    def lhs(constraint):
        if constraint.isLinear():
            return list(scip.getValsLinear(constraint).items())
        products, squares, linear = scip.getTermsQuadratic(constraint)
        found = [(product(x.name, y.name), c) for x, y, c in products]
        found += [(product(x.name, x.name), c) for x, c, _ in squares]
        return found + [(x.name, c) for x, _, c in squares] + [(x.name, c) for x, c in linear]

    objective = [(x.name, x.getObj()) for x in scip.getVars()] + [("", scip.getObjoffset())]
    row_list = []
    for constraint in scip.getConss():
        row = (constraint.name, lhs(constraint), side(scip.getLhs(constraint)), side(scip.getRhs(constraint)))
        if constraint.name != "quadobj":
            row_list.append(row)
            continue
        # Below the variable when minimising, above it when maximising.
        assert row[2:] == ((-inf, 0.0) if scip.getObjectiveSense() == "minimize" else (0.0, inf))
        assert ("quadobjvar", -1.0) in row[1]
        objective += [term for term in row[1] if term[0] != "quadobjvar"]
        objective.remove(("quadobjvar", 1.0))
    return reading(
        Sense.Max if scip.getObjectiveSense() == "maximize" else Sense.Min,
        objective,
        row_list,
        [
            (x.name, x.vtype() != "CONTINUOUS", side(x.getLbOriginal()), side(x.getUbOriginal()))
            for x in scip.getVars()
            if x.name != "quadobjvar"
        ],
    )


@pytest.mark.parametrize("seed", range(300))
def test_highs_and_scip_read_our_file_as_the_model(seed, written):
    model = random_model(seed)
    if any(x.vtype == Vtype.Spin for x in model.variables()):
        with pytest.raises(
            vl.errors.TranslationError, match="LP files cannot contain variables of type SPIN"
        ):
            LpTranslator.from_zu(model)
        return
    path = written(model)
    expected = our_reading(model)
    assert scip_reading(path) == expected
    # HiGHS reads no quadratic constraint.
    if any("*" in x for _, lhs, *_ in expected[2] for x in lhs):
        assert highs_reading(path) is None
    else:
        assert highs_reading(path) == expected

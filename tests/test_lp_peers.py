"""LP files between us and HiGHS, SCIP and dimod, in both directions."""

import random
from math import inf

import dimod
import highspy
import pyscipopt
import pytest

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
    model.objective += 3 * b * k - n * n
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

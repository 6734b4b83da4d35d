"""On a debug interpreter, the main paths, run over and over, leave the total of reference counts as it was.

A missing decref anywhere, of an object that no test holds on to, raises `sys.gettotalrefcount()` with every
round; an extra one lowers it. Other interpreters have no total, and skip.
"""

import gc
import pickle
import sys

import numpy as np
import pytest

import velmora as vl
from passes import Broken, Shift
from velmora.transformations import (
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
)
from velmora.translator import BqmTranslator, LpTranslator, NumpyTranslator, QuboTranslator

pytestmark = pytest.mark.skipif(
    not hasattr(sys, "gettotalrefcount"), reason="needs a debug interpreter's total of reference counts"
)

# dimod's and pickle's caches fill over some hundred rounds.
WARM_UP = 300
ROUNDS = 40
# Caches of the interpreter (type attribute caches, free lists, interned names) may settle in the first
# batches after the warm-up; a leak of one reference in each round shows in every batch, as at least ROUNDS.
BATCHES = 12
SLACK = 8
# NumPy's wheels are release builds, whose own reference counting the debug total does not see: each array
# that NumPy makes moves the total by one, though nothing leaks. Paths that make arrays are held instead to
# the blocks that the interpreter's allocator has handed out, which a leaked object raises by one a round.
MAKES_ARRAYS = {"evaluate", "solutions", "translators", "failures"}


class World:
    """The inputs of the paths, made once so that only what each round makes and drops is counted."""

    def __init__(self):
        self.model = vl.Model("world", vl.Sense.Max)
        self.x = self.model.add_variable("x")
        self.s = self.model.add_variable("s", vl.Vtype.Spin)
        self.i = self.model.add_variable("i", vl.Vtype.Integer, -2, 9)
        self.r = self.model.add_variable("r", vl.Vtype.Real, vl.Unbounded, 2.5)
        self.model.objective = 3 * self.x * self.s - self.i * self.x * self.r + 0.5 * self.r - 1
        self.model.add_constraint(self.x + self.i <= 4, "cap")
        self.model.add_constraint(self.r - self.s >= -1, "floor")
        self.model.add_constraint(self.x * self.i == 2, "pair")
        self.rows = [{"x": 1, "s": -1, "i": 3, "r": -1.5}, {"x": 0, "s": 1, "i": 9, "r": 2.5}]
        self.solution = self.model.evaluate(
            vl.Solution.from_dicts(self.rows, model=self.model, counts=[2, 1])
        )
        self.linear = vl.Model("linear")
        a, b = self.linear.add_variable("a"), self.linear.add_variable("b")
        n = self.linear.add_variable("n", vl.Vtype.Integer, 0, 5)
        self.linear.objective = 2 * a * b - a + 3 * n + 1
        self.linear.add_constraint(a + b + n <= 4, "room")
        self.binary = vl.Model("binary")
        a, b = self.binary.add_variable("a"), self.binary.add_variable("b")
        self.binary.objective = 2 * a * b - a + 1
        self.blobs = {
            "model": self.model.encode(),
            "raw model": self.model.encode(compress=False),
            "objective": self.model.objective.encode(),
            "constraints": self.model.constraints.encode(),
            "solution": self.solution.encode(),
            "environment": self.model.environment.encode(),
        }
        self.pickles = {
            name: pickle.dumps(value, protocol=4)
            for name, value in [
                ("model", self.model),
                ("objective", self.model.objective),
                ("solution", self.solution),
            ]
        }
        self.lp = LpTranslator.from_zu(self.linear)
        self.samples = np.array([[0, 1], [1, 1], [1, 0]], dtype=np.float64)
        self.energies = np.array([0.5, 1.0, -2.0])
        self.foreign = vl.Variable("f", env=vl.Environment())
        self.manager = PassManager(
            [
                MaxBiasAnalysis(),
                IfElsePass(
                    [],
                    lambda cache: cache.max_bias() is not None,
                    Pipeline([Shift()]),
                    Pipeline([ChangeSensePass(vl.Sense.Min)]),
                ),
                BinarySpinPass(vl.Vtype.Binary, None),
            ]
        )
        self.to_spin = PassManager([BinarySpinPass(vl.Vtype.Spin, "t")])


def fails(call, *arguments):
    try:
        call(*arguments)
    except Exception as error:
        return type(error), str(error)
    raise AssertionError("the call did not fail")


def build(w):
    model = vl.Model("built")
    x, y = model.add_variable("x"), model.add_variable("y", vl.Vtype.Real, -1, 1)
    n = model.add_variable("n", vl.Vtype.Integer, 0, 7)
    model.objective = vl.quicksum([2 * x, x * y * n, -n, 0.5]) + (x - y) ** 2
    model.objective += 3 * x
    model.constraints += x + n <= 3, "cap"
    model.add_constraint(y - x >= -0.5)
    model.add_constraint(x * n == 1, "pair")
    # Temporaries that quicksum takes as they arrive, and a start that is the objective's view.
    vl.quicksum((c * v for c, v in zip([1, 2.5, -1], [x, y, n], strict=True)), model.objective)
    held = [x + 1, y * n]
    return model, model.get_variable("n").bounds, list(model.objective.items()), vl.quicksum(h for h in held)


def inspect(w):
    objective = w.model.objective
    return (
        objective.degree(),
        objective.linear_items(),
        objective.quadratic_items(),
        objective.higher_order_items(),
        objective.variables(),
        objective.substitute(w.x, w.i + 1),
        objective.separate([w.x]),
        [(name, c.lhs, c.rhs, c.comparator) for name, c in w.model.constraints.items()],
        w.model.get_specs().vtypes,
        w.model.variables(),
    )


def texts(w):
    return str(w.model), repr(w.model), repr(w.x), str(w.model.objective), str(w.solution), repr(w.solution)


def evaluate(w):
    solution = w.model.evaluate(vl.Solution.from_dicts(w.rows, model=w.model))
    result = w.model.evaluate_sample(solution[0].sample)
    return solution, result, w.model.objective.evaluate(solution), w.model.violated_constraints(result.sample)


def solutions(w):
    s = w.solution
    counted = vl.Solution.from_counts({"01": 3, "11": 1}, env=w.binary.environment, bit_order="RTL")
    return (
        [(r.sample.to_dict(), r.obj_value, r.feasible, r.counts, list(r.sample)) for r in s],
        s.samples.tolist(),
        s.obj_values,
        s.counts,
        s.best(),
        s.filter(lambda result: result.obj_value > 0),
        s.filter_feasible(),
        s.expectation_value(),
        s.cvar(0.5),
        s.feasibility_ratio(),
        s.print(layout="column"),
        counted,
        vl.Solution.from_dict({"a": 1, "b": 0}, env=w.binary.environment, energy=2.5),
    )


def encode_and_decode(w):
    env = w.model.environment
    return (
        vl.Model.decode(w.blobs["model"]),
        vl.Model.decode(w.blobs["raw model"]),
        vl.Expression.decode(w.blobs["objective"], env),
        vl.ConstraintCollection.decode(w.blobs["constraints"], env),
        vl.Solution.decode(w.blobs["solution"]),
        vl.Environment.decode(w.blobs["environment"]),
        w.model.encode(level=9),
        w.solution.encode(compress=False),
        w.model.deep_clone().equal_contents(w.model),
    )


def pickling(w):
    return (
        [pickle.loads(data) for data in w.pickles.values()],
        pickle.dumps(w.model, protocol=5),
        pickle.dumps(w.solution, protocol=pickle.HIGHEST_PROTOCOL),
        hash(w.model),
        hash(w.x),
    )


def lp(w):
    return LpTranslator.to_zu(w.lp), LpTranslator.from_zu(w.linear)


def passes(w):
    ir = w.manager.run(w.linear)
    back = w.manager.backwards(vl.Solution.from_dicts([{"a": 1, "b": 0, "n": 2}], model=ir.model), ir)
    spins = w.to_spin.run(w.binary)
    info = spins.cache.binary_spin_info()
    spin_back = w.to_spin.backwards(vl.Solution.from_dict({"t_a": -1, "t_b": 1}, model=spins.model), spins)
    log = [(entry.pass_name, entry.kind, entry.components) for entry in ir.execution_log]
    return back, spin_back, info.map, info.old_vtype, log, ir.cache.max_bias().val


def translators(w):
    qubo = QuboTranslator.from_zu(w.binary)
    return (
        QuboTranslator.to_zu(qubo.matrix, qubo.offset, qubo.variable_names),
        BqmTranslator.to_zu(BqmTranslator.from_zu(w.binary)),
        NumpyTranslator.to_zu(w.samples, w.energies, env=w.binary.environment),
    )


def failures(w):
    return [
        fails(lambda: w.x + "a"),
        fails(lambda: w.x + w.foreign),
        fails(w.model.add_variable, "x"),
        fails(w.model.get_variable, "missing"),
        fails(w.model.add_constraint, w.x <= 1, "1st"),
        fails(w.model.add_constraint, w.x <= 1, "cap"),
        fails(w.model.constraints.__getitem__, "missing"),
        fails(vl.Model.decode, w.blobs["model"][:-5]),
        fails(vl.Model.decode, w.blobs["raw model"][:-5]),
        fails(vl.Solution.decode, b"\xff\xff\xff"),
        fails(LpTranslator.to_zu, "Minimize\n x +\nEnd\n"),
        fails(LpTranslator.from_zu, w.model),
        fails(vl.Solution.from_dicts, [{"x": 1, "zz": 0}], w.model.environment),
        fails(w.solution.filter, lambda result: 1 / 0),
        fails(PassManager([Broken()]).run, w.linear),
        fails(vl.Variable, "v", "Binary"),
        fails(vl.Bounds, "a", 1),
        fails(lambda: w.x ** np.int64(-3)),
        fails(vl.Solution.from_dicts, w.rows, None, w.model, None, [2**64, 1]),
        fails(vl.Solution.from_dicts, w.rows, None, w.model, None, [-1, 1]),
        fails(w.solution.print, "row", 2**64),
        fails(lambda: w.solution[2**70]),
    ]


def removed_variables(w):
    model = w.linear.deep_clone()
    gone = model.get_variable("a")
    model.substitute(gone, 1 - model.get_variable("b"))
    return model, fails(lambda: gone * 2), fails(lambda: gone.bounds), model.variables(active=True)


PATHS = {
    "build": build,
    "inspect": inspect,
    "texts": texts,
    "evaluate": evaluate,
    "solutions": solutions,
    "encode and decode": encode_and_decode,
    "pickle and hash": pickling,
    "lp write and read": lp,
    "passes and backwards": passes,
    "translators": translators,
    "failures": failures,
    "removed variables": removed_variables,
}


@pytest.fixture(scope="module")
def world():
    return World()


@pytest.mark.parametrize("name", PATHS)
def test_the_total_of_reference_counts_stays_flat(world, name):
    path = PATHS[name]
    total, what = (
        (sys.getallocatedblocks, "the allocated blocks")
        if name in MAKES_ARRAYS
        else (sys.gettotalrefcount, "the total of reference counts")
    )
    for _ in range(WARM_UP):
        path(world)
    changes = []
    for _ in range(BATCHES):
        gc.collect()
        before = total()
        for _ in range(ROUNDS):
            path(world)
        gc.collect()
        changes.append(total() - before)
        if abs(changes[-1]) <= SLACK:
            return
    pytest.fail(f"{name}: {what} moved by {changes} over batches of {ROUNDS} rounds")

"""Repeating the main operations, and the ways they fail, keeps neither references nor memory."""

import ctypes
import gc
import pickle
import sys

import numpy as np
import pytest

import velmora as vl
from passes import Broken, Shift
from velmora import errors
from velmora.transformations import (
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
)
from velmora.translator import BqmTranslator, LpTranslator, NumpyTranslator, QuboTranslator


class World:
    """A small model and what is made from it, kept alive across the repetitions."""

    def __init__(self):
        self.model = vl.Model("m", vl.Sense.Max)
        self.x, self.y = self.model.add_variable("x"), self.model.add_variable("y", vl.Vtype.Real)
        self.i = self.model.add_variable("i", vl.Vtype.Integer, -2, 9)
        self.model.objective = 3 * self.x * self.y - self.i + 0.5
        self.model.add_constraint(self.x + self.i <= 4, "cap")
        self.solution = vl.Solution.from_dicts(
            [{"x": 1, "y": -1.5, "i": 3}, {"x": 0, "y": 1, "i": 9}], model=self.model, counts=[2, 1]
        )
        self.foreign = vl.Variable("f", env=vl.Environment())
        self.binary = vl.Model("b")
        a, b = self.binary.add_variable("a"), self.binary.add_variable("b")
        self.binary.objective = 2 * a * b - a + 1
        self.samples = np.array([[0, 1], [1, 1], [1, 0]], dtype=np.float64)
        self.energies = np.array([0.5, 1.0, -2.0])
        self.blobs = {
            kind: self.of(kind).encode() for kind in ("model", "objective", "constraints", "solution")
        }
        self.lp = LpTranslator.from_zu(self.model)
        self.condition = lambda cache: cache.max_bias() is not None
        self.manager = PassManager(
            [
                MaxBiasAnalysis(),
                IfElsePass(
                    [], self.condition, Pipeline([Shift()]), Pipeline([ChangeSensePass(vl.Sense.Min)])
                ),
                BinarySpinPass(vl.Vtype.Binary, None),
            ]
        )

    def of(self, kind):
        return getattr(self, kind, None) or getattr(self.model, kind)

    def references(self):
        """The objects whose counts a leak of a reference would raise."""
        made = [self.model, self.x, self.y, self.i, self.solution, self.foreign, self.condition, self.lp]
        made += [self.binary, self.samples, self.energies]
        return made + list(self.blobs.values())


def fails(call, *arguments, kind=Exception):
    with pytest.raises(kind):
        call(*arguments)


def run_passes(w):
    ir = w.manager.run(w.model)
    w.manager.backwards(vl.Solution.from_dicts([{"x": 1, "y": 0, "i": 2}], model=ir.model), ir)
    return ir.execution_log, ir.cache.max_bias()


OPERATIONS = {
    "arithmetic": lambda w: (w.x + w.y) * (w.i - 2) + w.x**2 - 1.5 * w.y,
    "in place": lambda w: [e for e in [w.x + 0] for e in [e.__iadd__(w.y), e.__imul__(e)]],
    "quicksum and items": lambda w: list(vl.utils.quicksum([w.x, w.y, w.x * w.i]).items()),
    "substitute and separate": lambda w: (
        w.model.objective.substitute(w.x, w.y + 1),
        w.model.objective.separate([w.x]),
    ),
    "constraints": lambda w: [c for c in [w.x + w.y <= 1, w.i >= 2, w.x == 1] for _ in [c.lhs, c.name]],
    "model": lambda w: [
        m for m in [vl.Model("n")] for _ in [m.add_variable("a"), m.add_constraint(m.get_variable("a") <= 1)]
    ],
    "views": lambda w: (
        w.model.objective.degree(),
        w.model.constraints["cap"],
        list(w.model.constraints.items()),
    ),
    "texts": lambda w: (str(w.model), repr(w.model), str(w.solution), w.solution.print(), repr(w.x)),
    "evaluate": lambda w: (w.model.evaluate(w.solution), w.model.objective.evaluate(w.solution)),
    "samples": lambda w: (
        [(r.sample.to_dict(), r.obj_value) for r in w.solution] + [w.solution.samples.tolist()]
    ),
    "filter": lambda w: w.solution.filter(lambda result: result.obj_value > 0),
    "statistics": lambda w: (w.solution.expectation_value(), w.solution.cvar(0.5), w.solution.best()),
    "encode and decode": lambda w: [
        vl.Model.decode(w.blobs["model"]),
        vl.Expression.decode(w.blobs["objective"], w.model.environment),
        vl.ConstraintCollection.decode(w.blobs["constraints"], w.model.environment),
        vl.Solution.decode(w.blobs["solution"]),
        vl.Environment.decode(w.model.environment.encode()),
    ],
    "pickle and hash": lambda w: (pickle.loads(pickle.dumps(w.model)), hash(w.model), w.model.deep_clone()),
    "lp": lambda w: (LpTranslator.to_zu(w.lp), LpTranslator.from_zu(w.model)),
    "qubo and bqm": lambda w: [
        QuboTranslator.to_zu(q.matrix, q.offset, q.variable_names)
        for q in [QuboTranslator.from_zu(w.binary)]
        for _ in [BqmTranslator.to_zu(BqmTranslator.from_zu(w.binary))]
    ],
    "sample arrays": lambda w: NumpyTranslator.to_zu(w.samples, w.energies, env=w.binary.environment),
    "passes": run_passes,
}

ERRORS = {
    "wrong operand": lambda w: fails(lambda: w.x + "a", kind=TypeError),
    "foreign operand": lambda w: fails(lambda: w.x + w.foreign, kind=errors.VariablesFromDifferentEnvsError),
    "foreign objective": lambda w: fails(
        w.model.set_objective,
        w.foreign + 1,
        kind=(errors.DifferentEnvsError, errors.VariablesFromDifferentEnvsError),
    ),
    "taken name": lambda w: fails(w.model.add_variable, "x", kind=errors.VariableExistsError),
    "missing variable": lambda w: fails(w.model.get_variable, "q", kind=errors.VariableNotExistingError),
    "bad constraint name": lambda w: fails(
        w.model.add_constraint, w.x <= 1, "1", kind=errors.IllegalConstraintNameError
    ),
    "missing constraint": lambda w: fails(
        w.model.constraints.__getitem__, "q", kind=errors.NoConstraintForKeyError
    ),
    "garbage blob": lambda w: fails(
        vl.Model.decode, w.blobs["model"][:-5], kind=(errors.DecodeError, OSError)
    ),
    "garbage lp": lambda w: fails(LpTranslator.to_zu, "Minimize\n x +\nEnd\n", kind=errors.TranslationError),
    "unfit solution": lambda w: fails(
        vl.Solution.from_dicts, [{"x": 7}], None, w.model, kind=errors.SolutionTranslationError
    ),
    "raising filter": lambda w: fails(w.solution.filter, lambda result: 1 / 0, kind=errors.ComputationError),
    "raising pass": lambda w: fails(PassManager([Broken()]).run, w.model, kind=errors.CompilationError),
    "raising condition": lambda w: fails(
        PassManager([IfElsePass([], lambda cache: {}["no"], Pipeline([]), Pipeline([]))]).run,
        w.model,
        kind=errors.CompilationError,
    ),
}

CASES = OPERATIONS | ERRORS


@pytest.fixture(scope="module")
def world():
    return World()


@pytest.mark.parametrize("name", CASES)
def test_no_references_are_kept(world, name):
    operation = CASES[name]
    for _ in range(3):
        operation(world)
    gc.collect()
    before = [sys.getrefcount(each) for each in world.references()]
    for _ in range(50):
        operation(world)
    gc.collect()
    assert [sys.getrefcount(each) for each in world.references()] == before


libc = ctypes.CDLL(None)


class MallInfo2(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_size_t)
        for name in (
            "arena",
            "ordblks",
            "smblks",
            "hblks",
            "hblkhd",
            "usmblks",
            "fsmblks",
            "uordblks",
            "fordblks",
        )
    ] + [("keepcost", ctypes.c_size_t)]


libc.mallinfo2.restype = MallInfo2


def in_use():
    """The bytes that malloc has handed out, and the blocks of Python's own allocator."""
    gc.collect()
    info = libc.mallinfo2()
    return info.uordblks + info.hblkhd, sys.getallocatedblocks()


@pytest.mark.needs_plain_allocator
@pytest.mark.parametrize("name", CASES)
def test_memory_stays_flat(world, name):
    operation = CASES[name]
    # Some interpreters fill their caches over the first thousand or so calls that make passes or arrays.
    for _ in range(2000):
        operation(world)
    bytes_before, blocks_before = in_use()
    for _ in range(2000):
        operation(world)
    bytes_after, blocks_after = in_use()
    # A leak of a single small record or object in each call would come to 2000 of them, while the
    # interpreter's own caches, once settled, move by some tens of blocks.
    assert bytes_after - bytes_before < 16_000
    assert blocks_after - blocks_before < 500


@pytest.mark.needs_plain_allocator
@pytest.mark.parametrize("way", ["+=", "sum"])
def test_a_sum_of_the_same_few_terms_stays_small(way):
    env = vl.Environment()
    x, y, z = (vl.Variable(name, env=env) for name in "xyz")
    terms = [x * y * z, 2 * x, x * y]
    bytes_before, _ = in_use()
    if way == "+=":
        total = 0 * x
        for i in range(600_000):
            total += terms[i % 3]
    else:
        total = sum(terms[i % 3] for i in range(600_000))
    bytes_after, _ = in_use()
    # Kept as they came, the additions would take some 12 MB.
    assert bytes_after - bytes_before < 3_000_000
    assert str(total) == "200000 * x * y * z + 200000 * x * y + 400000 * x"


@pytest.mark.needs_plain_allocator
def test_a_sum_that_repeats_many_terms_stays_within_bounds():
    env = vl.Environment()
    terms = [2.0 * vl.Variable(f"x{i}", env=env) for i in range(70_000)]
    bytes_before, _ = in_use()
    total = sum(terms[i % len(terms)] for i in range(2_100_000))
    bytes_after, _ = in_use()
    # The last few tens of thousands of additions look new each time. Kept as they came, they would take
    # 34 MB.
    assert bytes_after - bytes_before < 25_000_000
    assert total.linear_items()[:2] == [(terms[0].variables()[0], 60.0), (terms[1].variables()[0], 60.0)]


@pytest.mark.needs_plain_allocator
def test_a_read_sum_keeps_room_for_its_terms_not_its_additions():
    env = vl.Environment()
    terms = [2.0 * vl.Variable(f"x{i}", env=env) for i in range(65_536)]
    bytes_before, _ = in_use()
    total = 0 * terms[0]
    for i in range(600_000):
        total += terms[i % len(terms)]
    total.degree()
    bytes_after, _ = in_use()
    # 65,536 terms and their marks take 1.3 MB; room for every addition would take 7.5 MB.
    assert bytes_after - bytes_before < 4_000_000

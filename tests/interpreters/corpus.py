"""A seeded corpus of programs over the public API, whose transcript is the same byte for byte on every
interpreter that Velmora supports.

Run as a script, it prints the transcript, which `transcript()` returns. It holds the texts, blobs (as
SHA-256 digests, or in hex where they are short), pickles, hashes and errors of several hundred small programs
and of some large models, whose blobs zstd compresses through several blocks.

Nothing printed depends on the order of a set or of a dict of strings, on object addresses, on the clock or on
the numbering of environments in the process (reprs that show it are renumbered in order of appearance).
"""

import hashlib
import math
import pickle
import random
import re
import sys
import tempfile
from pathlib import Path

import numpy as np

import velmora as vl
from velmora.transformations import (
    ActionType,
    AnalysisPass,
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    PassManager,
    Pipeline,
    TransformationOutcome,
    TransformationPass,
)
from velmora.translator import LpTranslator

VTYPES = [vl.Vtype.Binary, vl.Vtype.Spin, vl.Vtype.Integer, vl.Vtype.Real]
NUMBERS = [
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    0.1,
    0.2 + 0.1,
    1 / 3,
    -2 / 3,
    1e-7,
    5e-324,
    2.2250738585072014e-308,
    1e15,
    1e16,
    123456789.125,
    1e22,
    1e23,
    -1e23,
    1.7976931348623157e308,
    2**53,
    2**53 + 1,
    2**63,
    -(2**63),
    2**64,
    10**30,
    math.pi,
    float("inf"),
    float("-inf"),
    float("nan"),
    True,
    np.float32(0.1),
    np.int64(7),
]
PICKLE_PROTOCOL = 4


def digest(data):
    return hashlib.sha256(data).hexdigest()[:32]


def plain(value):
    """A value, with NumPy's scalars and arrays made Python's, whose reprs differ between NumPy versions."""
    if isinstance(value, np.ndarray):
        return plain(value.tolist())
    if isinstance(value, np.generic):
        return value.item()
    if isinstance(value, (list, tuple)):
        return type(value)(plain(each) for each in value)
    if isinstance(value, dict):
        return {key: plain(each) for key, each in value.items()}
    return value


class Transcript:
    def __init__(self):
        self.lines = []
        self.environments = {}

    def out(self, *parts):
        self.lines.append(" ".join(part if isinstance(part, str) else text_of(part) for part in parts))

    def block(self, label, text):
        self.lines.append(f"{label}:")
        self.lines.extend("  " + line for line in str(text).split("\n"))

    def renumbered(self, text):
        """The text with the process's numbers of environments replaced by their order of appearance."""

        def number(match):
            index = self.environments.setdefault(match.group(2), len(self.environments))
            return f"{match.group(1)}E{index}"

        return re.sub(r"(env_id: |environment_id: |\bid: |^Environment )(\d+)", number, text, flags=re.M)

    def repr(self, label, value):
        self.block(label, self.renumbered(repr(value)))

    def attempt(self, label, call, *arguments, show=None):
        """Calls `call`, printing what it gave or the class and text of what it raised."""
        try:
            result = call(*arguments)
        except Exception as error:
            self.out(f"{label} -> {type(error).__name__}: {error}")
            return None
        self.out(f"{label} -> {(show or shown)(result)}")
        return result


def shown(value):
    value = plain(value)
    if isinstance(value, (bytes, bytearray)):
        return f"bytes[{len(value)}] {digest(value)}"
    if isinstance(value, vl.Model):
        return f"Model {value.name!a}"
    if isinstance(value, (vl.Expression, vl.Constraint, vl.Variable)):
        return str(value)
    if isinstance(value, float):
        return repr(value)
    if value is None or isinstance(value, (bool, int, str, list, tuple, dict)):
        return ascii(value)
    return type(value).__name__


def text_of(value):
    """`str` of an object of Velmora's. Of Python's own, the repr with all non-ASCII characters escaped: which
    of them `repr` escapes follows the interpreter's own Unicode tables."""
    if isinstance(value, (list, tuple, dict, str)):
        return ascii(plain(value))
    return str(plain(value)) if isinstance(value, (np.generic, np.ndarray)) else str(value)


# Programs over random models


def random_model(rng, seed, size):
    """A model of `size` variables of random types and bounds, a random objective and constraints."""
    model = vl.Model(f"m{seed}", rng.choice([vl.Sense.Min, vl.Sense.Max]))
    variables = []
    for i in range(size):
        vtype = rng.choice(VTYPES)
        if vtype == vl.Vtype.Integer:
            lower = rng.choice([0, -3, -10, None])
            variables.append(model.add_variable(f"i{i}", vtype, lower, rng.choice([5, 10, 100])))
        elif vtype == vl.Vtype.Real:
            lower = rng.choice([0, -1.5, vl.Unbounded, -1e6])
            upper = rng.choice([1, 2.25, vl.Unbounded, 1e6])
            variables.append(model.add_variable(f"r{i}", vtype, lower, upper))
        else:
            variables.append(model.add_variable(f"{'bs'[vtype == vl.Vtype.Spin]}{i}", vtype))
    model.objective = random_polynomial(rng, variables, 3)
    for k in range(rng.randrange(0, 5)):
        lhs = random_polynomial(rng, variables, rng.choice([1, 1, 2, 3]))
        rhs = rng.choice([0, 1, -2.5, 7, 0.1])
        sense = rng.randrange(3)
        constraint = lhs <= rhs if sense == 0 else lhs >= rhs if sense == 1 else lhs == rhs
        model.add_constraint(constraint, rng.choice([None, f"k{k}"]))
    return model, variables


def random_coefficient(rng):
    return rng.choice([1, -1, 2, 0.5, -3.25, rng.randint(-9, 9), round(rng.uniform(-5, 5), 3), 1 / 7])


def random_polynomial(rng, variables, degree):
    expression = rng.choice([0, 1, -2, 0.75]) + 0 * variables[0]
    for _ in range(rng.randrange(1, 6)):
        term = random_coefficient(rng)
        for _ in range(rng.randint(1, degree)):
            term = term * rng.choice(variables)
        expression += term
    return expression


def random_samples(rng, model, count):
    rows = []
    for _ in range(count):
        row = {}
        for variable in model.variables():
            bounds = variable.bounds
            if variable.vtype == vl.Vtype.Binary:
                row[variable.name] = rng.randint(0, 1)
            elif variable.vtype == vl.Vtype.Spin:
                row[variable.name] = rng.choice([-1, 1])
            elif variable.vtype == vl.Vtype.Integer:
                row[variable.name] = rng.randint(int(bounds.lower), int(bounds.upper))
            else:
                row[variable.name] = rng.choice([0.0, 1.0, -1.5, 0.25, 2.25, 1e6])
        rows.append(row)
    return rows


def show_solution(t, label, solution):
    t.block(f"{label} str", solution)
    t.out(f"{label} obj", plain(solution.obj_values), "feasible", [r.feasible for r in solution.results])
    t.out(
        f"{label} best", solution.best_sample_idx, "names", solution.variable_names, "sense", solution.sense
    )
    t.out(f"{label} counts", plain(solution.counts), "samples", plain(solution.samples.tolist()))
    blob = solution.encode()
    t.out(f"{label} blob", shown(blob), shown(solution.encode(compress=False)))
    t.out(f"{label} decoded equal", vl.Solution.decode(blob) == solution)
    t.out(f"{label} pickle", digest(pickle.dumps(solution, protocol=PICKLE_PROTOCOL)))


def model_program(t, seed):
    rng = random.Random(seed)
    model, variables = random_model(rng, seed, rng.randint(2, 7))
    t.out(f"# model {seed}")
    t.block("str", model)
    t.block("repr", repr(model))
    t.out("objective", model.objective, "| degree", model.objective.degree(), "| sense", model.sense)
    for name, constraint in model.constraints.items():
        t.out("constraint", name, "|", constraint, "|", constraint.comparator, plain(constraint.rhs))
    t.out("vtypes", [str(v) for v in model.vtypes()], "hash", hash(model))
    for level in (1, 3, 9):
        t.out(f"blob level {level}", shown(model.encode(level=level)))
    raw = model.encode(compress=False)
    t.out("blob raw", raw.hex() if len(raw) < 400 else shown(raw))
    decoded = vl.Model.decode(model.encode())
    t.out(
        "decoded equal",
        decoded.equal_contents(model),
        "hash",
        hash(decoded),
        "same str",
        str(decoded) == str(model),
    )
    env_blob = model.environment.encode(compress=False)
    t.out("environment blob", env_blob.hex())
    t.out("objective blob", model.objective.encode().hex())
    t.out("constraints blob", shown(model.constraints.encode()))
    dumped = pickle.dumps(model, protocol=PICKLE_PROTOCOL)
    loaded = pickle.loads(dumped)
    # The pickle's bytes are partly the pickler's; what Velmora gives it is the reduction.
    call, arguments = model.__reduce_ex__(PICKLE_PROTOCOL)[:2]
    t.out("reduction", getattr(call, "__qualname__", type(call).__name__), [shown(a) for a in arguments])
    t.out("pickle", digest(dumped), "loaded equal", loaded.equal_contents(model), "hash", hash(loaded))
    objective = pickle.loads(pickle.dumps(model.objective, protocol=PICKLE_PROTOCOL))
    t.out("objective pickle", digest(pickle.dumps(model.objective, protocol=PICKLE_PROTOCOL)), objective)
    text = t.attempt("lp", lambda: LpTranslator.from_zu(model), show=lambda text: f"{len(text)} characters")
    if text is not None:
        t.block("lp text", text)
        back = t.attempt("lp back", lambda: LpTranslator.to_zu(text))
        if back is not None:
            t.block("lp back str", back)
            t.out("lp back hash", hash(back), "again", LpTranslator.from_zu(back) == text)
    rows = random_samples(rng, model, rng.randint(1, 6))
    solution = model.evaluate(vl.Solution.from_dicts(rows, model=model))
    show_solution(t, "evaluated", solution)
    t.out("objective values", plain(model.objective.evaluate(solution)))
    first = solution[0]
    result = model.evaluate_sample(first.sample)
    t.out("sample", plain(first.sample.to_dict()), plain(result.obj_value), result.feasible)
    t.out("sample bounds", plain(result.variable_bounds), "constraints", plain(result.constraints))
    t.block("violated", model.violated_constraints(first.sample))
    target = rng.choice(variables)
    others = [v for v in variables if v.name != target.name]
    replacement = random_polynomial(rng, others, 2) if others else 1 + 0 * target
    t.out("substitute", target.name, "by", replacement)
    t.out("in objective", model.objective.substitute(target, replacement))
    t.attempt("model substitute", lambda: model.substitute(target, replacement))
    t.block("substituted", model)
    t.out("substituted hash", hash(model), "blob", shown(model.encode()))
    t.attempt("removed handle", lambda: target + 1)
    t.out("variables", [v.name for v in model.variables()], [v.name for v in model.variables(active=True)])
    t.out("specs satisfied", model.satisfies(model.get_specs()))


def pass_program(t, seed):
    rng = random.Random(1000 + seed)
    vtype = rng.choice([vl.Vtype.Binary, vl.Vtype.Spin])
    model = vl.Model(f"p{seed}", rng.choice([vl.Sense.Min, vl.Sense.Max]))
    variables = [model.add_variable(f"v{i}", vtype) for i in range(rng.randint(2, 5))]
    if rng.random() < 0.5:
        variables.append(model.add_variable("n", vl.Vtype.Integer, -2, 3))
    model.objective = random_polynomial(rng, variables, rng.choice([2, 3]))
    if rng.random() < 0.6:
        model.add_constraint(random_polynomial(rng, variables, 1) <= rng.randint(0, 3), "cap")
    t.out(f"# passes {seed}")
    t.block("model", model)
    to = vl.Vtype.Spin if vtype == vl.Vtype.Binary else vl.Vtype.Binary
    prefix = rng.choice([None, "t_", "q"])
    passes = [BinarySpinPass(to, prefix)]
    if rng.random() < 0.4:
        passes.append(ChangeSensePass(rng.choice([vl.Sense.Min, vl.Sense.Max])))
    manager = PassManager(passes)
    ir = manager.run(model)
    t.block("transformed", ir.model)
    t.out("log", [(entry.pass_name, str(entry.kind)) for entry in ir.execution_log])
    info = ir.cache.binary_spin_info()
    if info is not None:
        t.out("map", sorted(info.map.items()), info.old_vtype, info.new_vtype)
    t.out("transformed hash", hash(ir.model), "blob", shown(ir.model.encode()))
    rows = random_samples(rng, ir.model, 4)
    evaluated = ir.model.evaluate(vl.Solution.from_dicts(rows, model=ir.model))
    show_solution(t, "transformed solution", evaluated)
    back = manager.backwards(evaluated, ir)
    show_solution(t, "backwards", back)
    again = model.evaluate(vl.Solution.from_dicts([r.sample.to_dict() for r in back], model=model))
    t.out("same objective", plain(again.obj_values) == plain(back.obj_values))
    round_trip = PassManager([BinarySpinPass(vtype, None)]).run(ir.model)
    t.block("and back", round_trip.model)
    shifted = PassManager([Shift(), BinarySpinPass(to, None)])
    ir = shifted.run(model)
    t.block("python pass", ir.model)
    t.out("python pass log", [(entry.pass_name, str(entry.kind)) for entry in ir.execution_log])
    t.out("python pass cache", ir.cache["shift"])
    rows = random_samples(rng, ir.model, 3)
    back = shifted.backwards(ir.model.evaluate(vl.Solution.from_dicts(rows, model=ir.model)), ir)
    show_solution(t, "python pass backwards", back)


class Refused(Exception):
    pass


def refuse(*_):
    raise Refused("refused by the corpus")


class Shift(TransformationPass):
    """Adds one to the objective, and leaves solutions as they are."""

    name = "shift"
    requires = ()
    invalidates = ()

    def run(self, model, cache):
        model.objective += 1
        return TransformationOutcome(model, ActionType.DidTransform, {"by": [1, 1.5, "one"]})

    def backwards(self, solution, cache):
        return solution


class Refusing(Shift):
    name = "refusing"

    def run(self, model, cache):
        refuse()


class RefusingBackwards(Shift):
    name = "refusing-backwards"

    def backwards(self, solution, cache):
        refuse()


def refused_backwards(model):
    manager = PassManager([RefusingBackwards()])
    ir = manager.run(model)
    sample = {variable.name: 0 for variable in ir.model.variables()}
    return manager.backwards(vl.Solution.from_dict(sample, model=ir.model), ir)


# Programs over expressions and numbers


def expression_program(t, seed):
    rng = random.Random(2000 + seed)
    env = vl.Environment()
    names = [f"x{i}" for i in range(rng.randint(1, 5))]
    variables = [vl.Variable(name, rng.choice([*VTYPES[:2], None]), env=env) for name in names]
    expression = random_polynomial(rng, variables, 4)
    for _ in range(rng.randint(0, 3)):
        operation = rng.randrange(6)
        operand = rng.choice(
            [random_coefficient(rng), rng.choice(variables), random_polynomial(rng, variables, 2)]
        )
        if operation == 0:
            expression = expression + operand
        elif operation == 1:
            expression = operand - expression
        elif operation == 2:
            expression = expression * operand
        elif operation == 3:
            expression = -expression
        elif operation == 4:
            expression = expression ** rng.choice([0, 1, 2])
        else:
            expression = vl.quicksum([expression, operand, 2 * operand])
    t.out(f"# expression {seed}")
    t.out("expression", expression)
    t.repr("repr", expression)
    t.out(
        "degree",
        expression.degree(),
        "constant",
        expression.is_constant(),
        "quadratic",
        expression.has_quadratic(),
        "higher",
        expression.has_higher_order(),
        "offset",
        plain(expression.get_offset()),
    )
    t.out("linear", [(v.name, plain(c)) for v, c in expression.linear_items()])
    t.out("quadratic", [(u.name, v.name, plain(c)) for u, v, c in expression.quadratic_items()])
    t.out("higher", [([v.name for v in vs], plain(c)) for vs, c in expression.higher_order_items()])
    t.out("items", [term_text(term, c) for term, c in expression.items()])
    t.out("variables", [v.name for v in expression.variables()], [hash(v) for v in variables])
    blob = expression.encode()
    t.out("blob", blob.hex(), "equal", vl.Expression.decode(blob, env).is_equal(expression))
    t.out("pickle", digest(pickle.dumps(expression, protocol=PICKLE_PROTOCOL)))
    head, rest = expression.separate(variables[:1])
    t.out("separate", head, "|", rest)
    target = variables[-1]
    t.out("substitute", expression.substitute(target, variables[0] - 1))
    for sense in range(3):
        t.attempt(
            f"compare {sense}", lambda k: [expression <= 1, expression >= -1, expression == 0.5][k], sense
        )
    rows = [
        {v.name: (rng.choice([-1, 1]) if v.vtype == vl.Vtype.Spin else rng.randint(0, 1)) for v in variables}
        for _ in range(3)
    ]
    solution = vl.Solution.from_dicts(rows, env=env)
    t.out("evaluate", plain(expression.evaluate(solution)))


def term_text(term, coefficient):
    match term:
        case vl.Linear(var=v):
            text = v.name
        case vl.Quadratic(var_a=a, var_b=b):
            text = f"{a.name}*{b.name}"
        case vl.HigherOrder(vars=vs):
            text = "*".join(v.name for v in vs)
        case _:
            text = "1"
    return f"{plain(coefficient)!r}:{text}"


def number_programs(t):
    t.out("# numbers")
    env = vl.Environment()
    x, y = vl.Variable("x", env=env), vl.Variable("y", vl.Vtype.Integer, vl.Bounds(-5, 5), env=env)
    for number in NUMBERS:
        number_program(t, number, env, x, y)
    for value in [0.1, 1e23, 1 / 3, 2.5, -0.0, 1e-7]:
        t.attempt(
            f"real sample {value!r}", lambda v: vl.Solution.from_dict({"r": v}, env=real_env()).print(), value
        )


def number_program(t, number, env, x, y):
    label = f"{type(number).__name__} {plain(number)!r}"
    t.attempt(f"{label} c*x", lambda: number * x)
    t.attempt(f"{label} x+c", lambda: x + number)
    t.attempt(f"{label} c*x*y-c", lambda: number * x * y - number)
    t.attempt(f"{label} x<=c", lambda: x <= number)
    t.attempt(f"{label} y==c", lambda: y == number)
    t.attempt(f"{label} const", lambda: vl.Expression.const(number, env))
    t.attempt(f"{label} const blob", lambda: vl.Expression.const(number, env).encode(compress=False).hex())
    t.attempt(f"{label} bounds", lambda: str(vl.Bounds(number, None)))
    model = vl.Model("n", env=env)
    expression = t.attempt(f"{label} objective", lambda: number * x + y)
    if expression is not None:
        model.objective = expression
        t.attempt(f"{label} lp", lambda: LpTranslator.from_zu(model))
        t.attempt(f"{label} hash", lambda: hash(model))
        t.attempt(
            f"{label} evaluate",
            lambda: model.evaluate(vl.Solution.from_dict({"x": 1, "y": 2}, env=env)).obj_values.tolist(),
        )


def real_env():
    env = vl.Environment()
    vl.Variable("r", vl.Vtype.Real, vl.Bounds(vl.Unbounded, vl.Unbounded), env=env)
    return env


# Solutions


def solution_program(t, seed):
    rng = random.Random(3000 + seed)
    env = vl.Environment()
    variables = []
    for i in range(rng.randint(1, 6)):
        vtype = rng.choice(VTYPES)
        bounds = vl.Bounds(-4, 4) if vtype in VTYPES[2:] and rng.random() < 0.5 else None
        variables.append(vl.Variable(f"q{i}", vtype, bounds, env=env))
    rows = []
    for _ in range(rng.randint(1, 8)):
        rows.append(
            {
                v.name: (
                    rng.choice([-1, 1])
                    if v.vtype == vl.Vtype.Spin
                    else rng.randint(0, 1)
                    if v.vtype == vl.Vtype.Binary
                    else rng.randint(-4, 4)
                    if v.vtype == vl.Vtype.Integer
                    else rng.choice([0.5, -3.75, 1e-3, 4.0])
                )
                for v in variables
            }
        )
    counts = [rng.randint(1, 5) for _ in rows]
    energies = [round(rng.uniform(-10, 10), 4) for _ in rows]
    solution = vl.Solution.from_dicts(
        rows, env=env, counts=counts, energies=energies, sense=rng.choice([vl.Sense.Min, vl.Sense.Max])
    )
    t.out(f"# solution {seed}")
    show_solution(t, "solution", solution)
    t.out(
        "raw",
        plain(solution.raw_energies),
        "expectation",
        plain(solution.expectation_value(vl.ValueSource.Raw)),
    )
    t.attempt("cvar", lambda: solution.cvar(0.5, vl.ValueSource.Raw))
    t.attempt("temperature", lambda: solution.temperature_weighted(0.5, vl.ValueSource.Raw))
    t.attempt("feasibility", solution.feasibility_ratio)
    t.block("column", solution.print(layout="column"))
    t.block("row narrow", solution.print(max_line_length=30, max_lines=4, show_metadata="before"))
    t.out("filtered", len(solution.filter(lambda r: r.raw_energy > 0)))
    bits = {"".join(rng.choice("01") for _ in variables[:3]): rng.randint(1, 9) for _ in range(3)}
    binaries = vl.Environment()
    for i in range(len(next(iter(bits)))):
        vl.Variable(f"b{i}", env=binaries)
    for order in ("LTR", "RTL"):
        counted = t.attempt(
            f"from_counts {order}", lambda o: vl.Solution.from_counts(bits, env=binaries, bit_order=o), order
        )
        if counted is not None:
            t.block("counted", counted)


# Written LP texts

LP_TEXTS = [
    "Minimize\n obj: x + 2 y\nSubject To\n c: x + y >= 1\nBinary\n x y\nEnd\n",
    "Maximize\n 3 a - 0.5 b + 1e23 c\nSubject To\n a + b <= 1e-7\n -c >= -5\n"
    "Bounds\n 0 <= c <= 10\nGeneral\n c\nEnd\n",
    "minimize\n x + [ x * y + 2 x ^ 2 ] / 2\nsubject to\n q: [ x * y ] <= 3\n"
    "bounds\n -1 <= x <= 1\n y free\nend\n",
    "Minimize\n - x - y\nSubject To\n r1: x - y = 0\n r2: 2 x + 3 y <= 12\nBounds\n x >= -inf\nEnd\n",
    "Minimize\n 0\nEnd\n",
    "\\ comment only\nMinimize\n x\nBinaries\n x\nEnd\n",
    "Minimize\n x +\nEnd\n",
    "Minimize\n x\nSubject To\n c: x <=\nEnd\n",
    "Maximize\n x\nBounds\n 5 <= x <= 1\nEnd\n",
    "Minimize\n 2 x1 + 3 x2\nSubject To\n x1 + x2 >= 1\nSemi-continuous\n x1\nEnd\n",
    "Minimize\n é + ß\nEnd\n",
    "Nothing here\n",
    "",
]


def lp_programs(t):
    for i, text in enumerate(LP_TEXTS):
        t.out(f"# lp text {i}")
        model = t.attempt("read", LpTranslator.to_zu, text)
        if model is not None:
            t.block("model", model)
            t.attempt("written", LpTranslator.from_zu, model, show=str)
            t.out("hash", hash(model), "blob", shown(model.encode(compress=False)))
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "m.lp"
        LpTranslator.from_zu(LpTranslator.to_zu(LP_TEXTS[1]), path)
        t.out(
            "# lp file",
            digest(path.read_bytes()),
            "read",
            LpTranslator.to_zu(path).equal_contents(LpTranslator.to_zu(path.read_text())),
        )


# Large models, whose blobs zstd compresses through several blocks


def large_programs(t):
    for seed, (size, terms, constraints) in enumerate([(300, 3000, 40), (2000, 8000, 120), (600, 2000, 400)]):
        rng = random.Random(4000 + seed)
        model = vl.Model(f"large{seed}")
        variables = [
            model.add_variable(f"n{i}", vl.Vtype.Integer, -5, 5)
            if i % 4 == 3
            else model.add_variable(f"v{i}")
            for i in range(size)
        ]
        model.objective = vl.quicksum(
            round(rng.uniform(-9, 9), 2) * rng.choice(variables) * (rng.choice(variables) if k % 2 else 1)
            for k in range(terms)
        )
        for k in range(constraints):
            lhs = vl.quicksum(rng.randint(-5, 5) * rng.choice(variables) for _ in range(12))
            model.add_constraint(lhs <= rng.randint(0, 9) if k % 3 else lhs == rng.randint(-2, 2), f"row{k}")
        t.out(f"# large {seed}", size, terms, constraints)
        raw = model.encode(compress=False)
        t.out("raw", shown(raw))
        for level in (1, 3, 9, 19):
            t.out(f"level {level}", shown(model.encode(level=level)))
        t.out("hash", hash(model), "str", digest(str(model).encode()), "repr", digest(repr(model).encode()))
        text = LpTranslator.from_zu(model)
        t.out("lp", digest(text.encode()), "back", hash(LpTranslator.to_zu(text)))
        dumped = pickle.dumps(model, protocol=PICKLE_PROTOCOL)
        t.out("pickle", digest(dumped), "equal", pickle.loads(dumped).equal_contents(model))
        rows = random_samples(rng, model, 20)
        solution = model.evaluate(vl.Solution.from_dicts(rows, model=model))
        t.out(
            "objective",
            digest(repr(plain(solution.obj_values)).encode()),
            "feasible",
            sum(bool(r.feasible) for r in solution.results),
            "blob",
            shown(solution.encode()),
        )
        t.out("str", digest(str(solution).encode()))


# Bad calls


def bad_calls():
    env = vl.Environment()
    x = vl.Variable("x", env=env)
    n = vl.Variable("n", vl.Vtype.Integer, vl.Bounds(0, 3), env=env)
    foreign = vl.Variable("f", env=vl.Environment())
    model = vl.Model("bad", env=env)
    model.objective = x + n
    model.add_constraint(x + n <= 2, "cap")
    blob = model.encode()
    gone = vl.Variable("gone", env=env)
    model.substitute(gone, x + 1)
    solution = vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env)
    return {
        # Texts that CPython makes about the module's types and calls: every version must give these.
        "divide": lambda: x / 2,
        "power variable": lambda: x**x,
        "power float": lambda: x**1.5,
        "compare lt": lambda: x < 1,
        "encode huge level": lambda: model.encode(level=10**20),
        "quicksum not iterable": lambda: vl.quicksum(5),
        "pickle variable": lambda: pickle.dumps(x, protocol=PICKLE_PROTOCOL),
        # Texts of Velmora's own.
        "power 2**64-1": lambda: x ** (2**64 - 1),
        "power -2**127": lambda: x ** -(2**127),
        "power numpy": lambda: x ** np.int64(3),
        "power numpy negative": lambda: x ** np.int64(-3),
        "power bool": lambda: x**True,
        "counts 2**64-1": lambda: (
            vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[2**64 - 1]).counts
        ),
        "counts 2**64": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[2**64]),
        "counts 2**127": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[2**127]),
        "counts 2**200": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[2**200]),
        "counts -1": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[-1]),
        "counts -2**127": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[-(2**127)]),
        "counts float": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2}], env=env, counts=[1.5]),
        "print 2**64": lambda: solution.print(max_line_length=2**64),
        "print 2**63": lambda: solution.print(max_lines=2**63),
        "print -5": lambda: solution.print(max_lines=-5),
        "print float": lambda: solution.print(max_lines=2.5),
        "print layout": lambda: solution.print(layout="diagonal"),
        "sample 2**70": lambda: vl.Solution.from_dicts([{"x": 1, "n": 2**70}], env=env),
        "index 2**70": lambda: solution[2**70],
        "index -1": lambda: solution[-1],
        "index numpy": lambda: solution[np.int64(0)].counts,
        "add str": lambda: x + "a",
        "multiply list": lambda: x * [1],
        "power negative": lambda: x**-1,
        "power modulus": lambda: pow(x, 2, 3),
        "foreign sum": lambda: x + foreign,
        "foreign objective": lambda: model.set_objective(foreign + 1),
        "foreign constraint": lambda: model.add_constraint(foreign <= 1),
        "variable twice": lambda: vl.Variable("x", env=env),
        "model variable twice": lambda: model.add_variable("x"),
        "variable no env": lambda: vl.Variable("lonely"),
        "variable bad vtype": lambda: vl.Variable("v", "Binary", env=env),
        "variable bad name type": lambda: vl.Variable(3, env=env),
        "variable too many args": lambda: vl.Variable("v", None, None, env, 5),
        "variable unknown keyword": lambda: vl.Variable("v", colour=1),
        "bounds inverted": lambda: vl.Bounds(3, 1),
        "bounds str": lambda: vl.Bounds("a", 1),
        "bounds nan": lambda: vl.Bounds(float("nan"), 1),
        "unbounded called": lambda: vl.Unbounded(),
        "binary with bounds": lambda: model.add_variable("b2", vl.Vtype.Binary, 0, 5),
        "integer bad bounds": lambda: model.add_variable("i2", vl.Vtype.Integer, 4, 2),
        "get missing": lambda: model.get_variable("q"),
        "env get missing": lambda: env.get_variable("q"),
        "removed use": lambda: gone * 2,
        "removed substitute": lambda: model.substitute(gone, x),
        "removed bounds": lambda: gone.bounds,
        "constraint bad name": lambda: model.add_constraint(x <= 1, "1abc"),
        "constraint duplicate": lambda: model.add_constraint(x <= 1, "cap"),
        "constraint missing": lambda: model.constraints["nope"],
        "constraint index": lambda: model.constraints[7],
        "constraint remove missing": lambda: model.constraints.remove("nope"),
        "constraint bad comparator": lambda: vl.Constraint(x, 1, "<="),
        "set objective int": lambda: model.set_objective(3),
        "sense bad": lambda: model.set_sense("Max"),
        "decode empty model": lambda: vl.Model.decode(b""),
        "decode garbage": lambda: vl.Model.decode(b"\x12\x05hello"),
        "decode cut": lambda: vl.Model.decode(blob[:-5]),
        "decode str": lambda: vl.Model.decode("text"),
        "decode version": lambda: vl.Model.decode(b"\x08\x07"),
        "decode expression no env": lambda: vl.Expression.decode(x.__add__(1).encode()),
        "decode solution garbage": lambda: vl.Solution.decode(b"\xff\xff\xff"),
        "encode bad level": lambda: model.encode(level="high"),
        "lp bad text": lambda: LpTranslator.to_zu("Minimize\n x +\nEnd\n"),
        "lp missing file": lambda: LpTranslator.to_zu(Path("/nonexistent-folder/m.lp")),
        "lp not a model": lambda: LpTranslator.from_zu(3),
        "solution unknown name": lambda: vl.Solution.from_dicts([{"zz": 1}], env=env),
        "solution bad binary": lambda: vl.Solution.from_dicts([{"x": 7}], model=model),
        "solution ragged": lambda: vl.Solution.from_dicts([{"x": 1}, {"x": 1, "n": 1}], env=env),
        "solution bad counts": lambda: vl.Solution.from_dicts([{"x": 1}], env=env, counts=[1, 2]),
        "solution index": lambda: solution[5],
        "solution filter raises": lambda: solution.filter(refuse),
        "raising pass": lambda: PassManager([Refusing()]).run(model),
        "raising backwards": lambda: refused_backwards(model),
        "sample missing key": lambda: solution[0].sample["q"],
        "from_counts bad bits": lambda: vl.Solution.from_counts({"012": 1}, env=env),
        "evaluate foreign": lambda: vl.Model("o").evaluate(solution),
        "expression get_linear foreign": lambda: (x + 1).get_linear(foreign),
        "quicksum str": lambda: vl.quicksum(["a", x]),
        "pass bad vtype": lambda: BinarySpinPass(vl.Vtype.Integer, None),
        "pass bad prefix": lambda: BinarySpinPass(vl.Vtype.Spin, 5),
        "manager bad pass": lambda: PassManager([3]),
        "variable hash foreign eq": lambda: x == foreign,
    }


def error_programs(t):
    t.out("# bad calls")
    for name, call in bad_calls().items():
        t.attempt(name, call)


# Hashes, equality and texts of small fixed objects


def fixed_programs(t):
    t.out("# fixed")
    for vtype in VTYPES:
        t.out("vtype", vtype, repr(vtype), vtype.name, vtype.value, int(vtype))
    for sense in (vl.Sense.Min, vl.Sense.Max):
        t.out("sense", sense, repr(sense), sense.name, sense.value, int(sense))
    for comparator in (vl.Comparator.Eq, vl.Comparator.Le, vl.Comparator.Ge):
        t.out("comparator", comparator, repr(comparator), comparator.name, comparator.value, int(comparator))
    for bounds in [vl.Bounds(), vl.Bounds(0, 1), vl.Bounds(-2.5, None), vl.Bounds(vl.Unbounded, 1e23)]:
        t.out("bounds", bounds, repr(bounds), shown(bounds.lower), shown(bounds.upper))
    env = vl.Environment()
    for i, vtype in enumerate(VTYPES):
        variable = vl.Variable(f"v{i}", vtype, env=env)
        t.out(
            "variable", variable, variable.name, variable.id, variable.vtype, variable.bounds, hash(variable)
        )
        t.repr("variable repr", variable)
    t.repr("environment", env)
    t.out("environment blob", env.encode().hex(), env.encode(compress=False).hex())
    t.out("environment equal", vl.Environment.decode(env.encode()).equal_contents(env))
    for name in ["é", "ß", "変数", "x_1", "Ω2", "a\u0301", "_u", "x.y", "x y", "ǅ", "Ⅻ", "\u00aa"]:
        t.attempt(
            f"name {name.encode('unicode_escape').decode()}", lambda n: hash(vl.Variable(n, env=env)), name
        )
    t.out("unicode blob", env.encode(compress=False).hex())
    t.out("version", vl.__zu_model_version__)


# Text of other scripts. Velmora reads its own Unicode tables, of one version of the Character Database, where
# the interpreters' own tables (and so `str.isalpha` and the like) are of other versions each.

CHARACTERS = [
    "\u00e9",  # é
    "\u00df",  # ß
    "\u01c5",  # a titlecase letter
    "\u2163",  # a Roman numeral, a letter number
    "\u00aa",  # a modifier letter
    "\u0301",  # a combining mark
    "\u0897",  # a combining mark assigned after the tables' version
    "\u1c89",  # a Cyrillic capital assigned after the tables' version
    "\ua7cb",  # a Latin capital assigned after the tables' version
    "\u31ef",  # a CJK stroke assigned after the tables' version
    "\u30a2",  # a katakana letter, wide
    "\u5909",  # an ideograph, wide
    "\uff21",  # a fullwidth letter
    "\u00a0",  # a no-break space
    "\u2028",  # a line separator
    "\u200d",  # a zero-width joiner
    "\u00ad",  # a soft hyphen
    "\U00011f04",  # a Kawi letter, new in the tables' version, unknown to older interpreters
    "\U0001e4d0",  # a Nag Mundari letter, likewise
    "\U000105c0",  # a Todhri letter, assigned after the tables' version
    "\U0001e5d0",  # an Ol Onal letter, likewise
    "\U0002ebf0",  # an ideograph of CJK extension I, likewise
    "\U0001fae8",  # an emoji of the tables' version
    "\U0001fae9",  # an emoji assigned after it
    "\U0001f469\u200d\U0001f4bb",  # an emoji sequence
    "\U0001f44d\U0001f3fd",  # an emoji with a modifier
    "\U000e0001",  # a tag character
    "\U0010ffff",  # a noncharacter
]


def unicode_programs(t):
    t.out("# unicode")
    env = vl.Environment()
    x, y = vl.Variable("x", env=env), vl.Variable("y", env=env)
    collection = vl.ConstraintCollection()
    for i, character in enumerate(CHARACTERS):
        escaped = character.encode("unicode_escape").decode()
        for name in (character + "k", "k" + character, f"k{i}_{character}{character}"):
            label = f"constraint name {name.encode('unicode_escape').decode()}"
            constraint = t.attempt(label, vl.Constraint, x + y, i, vl.Comparator.Le, name, show=name_of)
            if constraint is not None:
                collection += constraint, name
        t.attempt(f"variable name {escaped}", vl.Variable, "v" + character, None, None, env)
        t.attempt(
            f"model name {escaped}", lambda n: str(vl.Model(n, env=env)).split("\n")[0], "m" + character
        )
        t.attempt(
            f"prefix {escaped}", lambda p: repr(PassManager([BinarySpinPass(vl.Vtype.Spin, p)])), character
        )
        t.attempt(f"pass name {escaped}", pass_tree, character)
    t.block("collection", collection)
    t.block("collection repr", repr(collection))
    t.out("collection blob", shown(collection.encode(compress=False)))
    model = vl.Model("t\u00eaxt \u5909", env=env)
    model.objective = x - 2 * y
    model.constraints = collection
    t.block("model", model)
    t.block("model repr", repr(model))
    t.out("model blob", shown(model.encode()), "hash", hash(model))
    text = t.attempt("lp", LpTranslator.from_zu, model, show=lambda text: f"{len(text)} characters")
    if text is not None:
        t.block("lp text", text)
        t.attempt("lp back", LpTranslator.to_zu, text, show=str)
    solution = model.evaluate(vl.Solution.from_dicts([{"x": 1, "y": 0}, {"x": 0, "y": 0}], model=model))
    t.block("solution", solution)
    t.block("violated", model.violated_constraints(solution[0].sample))
    for character in CHARACTERS:
        escaped = character.encode("unicode_escape").decode()
        for text in (
            f"Minimize\n {character}a + b\nEnd\n",
            f"Minimize\n a{character} + b\nEnd\n",
            f"Minimize\n a +{character}b\nSubject To\n c{character}: a + b <= 1\nEnd\n",
            f"Minimize\n a\nSubject To\n{character}c: a >= 1{character}\nEnd\n",
            f"\\ {character}\nMinimize\n a\nSubject To\n {character}: a >= 1\nEnd\n",
        ):
            t.attempt(f"lp {escaped} {text.split(chr(10))[1]!a}", LpTranslator.to_zu, text, show=lp_shown)


class Named(AnalysisPass):
    name = "named"
    requires = ()

    def run(self, model, cache):
        return None


def pass_tree(name):
    """The text of a pass of `name` beside another, whose column starts where the first's width ends."""
    then = Pipeline([type("Custom", (Named,), {"name": name + "a"})()], "then")
    choice = IfElsePass([], lambda cache: True, then, Pipeline([Named()], "otherwise"), "c" + name)
    return "\n".join(str(PassManager([choice])).split("\n")[1:])


def name_of(constraint):
    return ascii(constraint.name)


def lp_shown(model):
    return ascii(str(model))


# Operands that something else still holds. A shortcut that changes or reads early an operand it takes for a
# temporary would change what the holder sees; every holder is printed after the operation.

HELD = []


def aliasing_programs(t):
    t.out("# held operands")
    env = vl.Environment()
    x, y, z = (
        vl.Variable(name, vtype, env=env) for name, vtype in [("x", None), ("y", vl.Vtype.Spin), ("z", None)]
    )
    held = x + 1
    results = [held + y, y + held, held - y, 2 - held, held * y, y * held, -held, held**2, held * 0.5]
    t.out("operators", [str(r) for r in results], "held", held)
    results = [held <= 1, held >= y, held == z]
    t.out("comparisons", [str(r) for r in results], "held", held)
    items = [x + 1, y - 2, 3 * z, x * y]
    t.out("quicksum list", vl.quicksum(items), "items", [str(i) for i in items])
    t.out("quicksum tuple", vl.quicksum(tuple(items)), "items", [str(i) for i in items])
    t.out(
        "quicksum generator over held", vl.quicksum(item for item in items), "items", [str(i) for i in items]
    )
    t.out("quicksum map", vl.quicksum(map(lambda item: item, items)), "items", [str(i) for i in items])
    t.out("quicksum iterator", vl.quicksum(iter(items)), "items", [str(i) for i in items])
    t.out("quicksum of one held", vl.quicksum(item for item in [held]), "held", held)
    t.out("quicksum twice", vl.quicksum(item for item in [held, held]), "held", held)
    start = 0 * x + 5
    t.out("quicksum start", vl.quicksum(items, start), "start", start, "items", [str(i) for i in items])
    start = 0 * x + 5
    t.out("quicksum start and held", vl.quicksum([start, held], start), "start", start, "held", held)
    t.out("sum", sum(items), "items", [str(i) for i in items])
    first = x + 0
    t.out("sum with start", sum(items, first), "start", first)
    mapping = {"a": x + 2, "b": y + 3}
    t.out("quicksum values", vl.quicksum(mapping.values()), "held", [str(v) for v in mapping.values()])
    HELD[:] = [z - 1]
    t.out("quicksum of a global", vl.quicksum(item for item in HELD), "held", HELD[0])

    def made():
        local = y * z + 1
        yield local
        t.out("generator's local", local)
        yield local

    t.out("quicksum of a generator's local", vl.quicksum(made()))

    def gives(cell=x - 4):
        return vl.quicksum([cell, cell]), cell

    total, cell = gives()
    t.out("quicksum of a default", total, "held", cell)

    class Holder:
        pass

    holder = Holder()
    holder.value = x + y
    t.out("quicksum of an attribute", vl.quicksum(item for item in [holder.value]), "held", holder.value)
    t.out("operator on an attribute", holder.value + z, "held", holder.value)
    held = x + 1
    alias = held
    alias += y
    t.out("in place on an alias", alias, "held", held, "same", alias is held)
    fresh = x + 1
    copy = fresh + 0
    copy += y
    t.out("in place on a copy", copy, "held", fresh)
    model = vl.Model("held", env=env)
    model.objective = held
    view = model.objective
    t.out("objective view", view + 1, "view", view, "model", model.objective, "held", held)
    model.objective += z
    t.out("objective after +=", model.objective, "held", held, "view", view)
    t.out("quicksum into view", vl.quicksum([x, y], model.objective), "objective", model.objective)


def protocol_programs(t):
    """Pickles at every protocol, whose framing CPython changed for some objects, and passes that recurse."""
    t.out("# protocols and recursion")
    for cls in (vl.Vtype, vl.Sense, vl.Comparator, vl.ConstraintType, ActionType):
        for name in [name for name in dir(cls) if isinstance(getattr(cls, name), cls)]:
            member = getattr(cls, name)
            for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
                dumped = pickle.dumps(member, protocol=protocol)
                t.out("enum pickle", ascii(name), protocol, digest(dumped), pickle.loads(dumped) is member)
    model = vl.Model("recursing")
    x = model.add_variable("x")
    model.objective = x + 1
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        t.out("model pickle", protocol, digest(pickle.dumps(model, protocol=protocol)))

    class Again(AnalysisPass):
        name = "again"
        requires = ()

        def run(self, model, cache):
            return PassManager([Again()]).run(model)

    limit = sys.getrecursionlimit()
    for raised in (limit, 5000):
        sys.setrecursionlimit(raised)
        try:
            PassManager([Again()]).run(model)
        except Exception as error:
            text = str(error)
            t.out("recursing pass", type(error).__name__, len(text), digest(text.encode()), text[-120:])
        finally:
            sys.setrecursionlimit(limit)


def transcript():
    t = Transcript()
    fixed_programs(t)
    number_programs(t)
    for seed in range(120):
        model_program(t, seed)
    for seed in range(60):
        pass_program(t, seed)
    for seed in range(120):
        expression_program(t, seed)
    for seed in range(40):
        solution_program(t, seed)
    lp_programs(t)
    unicode_programs(t)
    aliasing_programs(t)
    protocol_programs(t)
    error_programs(t)
    large_programs(t)
    return "\n".join(t.lines) + "\n"


def main():
    sys.stdout.buffer.write(transcript().encode())


if __name__ == "__main__":
    main()

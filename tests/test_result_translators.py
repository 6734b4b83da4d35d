"""Solutions from the results of solvers."""

import math

import dimod
import highspy
import numpy as np
import pyscipopt
import pytest
from qiskit import QuantumCircuit
from qiskit.primitives import StatevectorSampler
from qiskit_optimization import QuadraticProgram

from velmora import Environment, Model, Sense, Solution, Timer, Variable, Vtype
from velmora._core import errors
from velmora._core.translator import (
    AwsTranslator,
    BqmTranslator,
    DwaveTranslator,
    IbmTranslator,
    NumpyTranslator,
    QctrlTranslator,
    ZibTranslator,
)

B, S, I, R = Vtype.Binary, Vtype.Spin, Vtype.Integer, Vtype.Real  # noqa: E741
MALFORMED = errors.SolutionTranslationError
WRONG_LENGTH = errors.SampleIncorrectLengthError
WRONG_TYPE = errors.SampleIncompatibleVtypeError
UNEXPECTED = errors.SampleUnexpectedVariableError
NO_COLUMN = errors.SampleColCreationError


def environment(**vtypes):
    """The first slot is that of a removed variable, so no variable's index is the position of its column."""
    model = Model()
    removed = model.add_variable("removed")
    variables = [model.add_variable(name, vtype) for name, vtype in vtypes.items()]
    model.substitute(removed, 1 * variables[0])
    return model.environment


def rows(solution):
    return [(result.sample.to_dict(), result.counts, result.raw_energy) for result in solution.results]


def refusal(call, *arguments, **keywords):
    with pytest.raises(Exception) as caught:
        call(*arguments, **keywords)
    return caught.type, str(caught.value)


def sampled_program(circuit, names):
    """The result of sampling `circuit`, and a program whose objective reads the bits as a binary number."""
    program = QuadraticProgram()
    for name in names:
        program.binary_var(name)
    program.minimize(linear=[2**i for i in range(len(names))])
    circuit.measure_all()
    return StatevectorSampler(seed=1).run([circuit], shots=50).result(), program


def qctrl_result(distribution, positions):
    return {
        "solution_bitstring": next(iter(distribution), ""),
        "solution_bitstring_cost": 0.0,
        "final_bitstring_distribution": distribution,
        "variables_to_bitstring_index_map": positions,
    }


def solved_by_scip(sense, **vtypes):
    """Optimises the sum of variables between 0 and 1.5, the first of which is held at 0."""
    scip = pyscipopt.Model()
    scip.hideOutput()
    variables = [scip.addVar(name, vtype, ub=1 if vtype == "B" else 1.5) for name, vtype in vtypes.items()]
    scip.addCons(variables[0] <= 0)
    scip.setObjective(pyscipopt.quicksum(variables), sense)
    scip.optimize()
    return scip


@pytest.fixture(params=["numpy", "aws", "dwave", "ibm", "qctrl", "zib"])
def to_zu(request):
    """Translates a result whose one sample is x = 0, y = 1."""
    sample, energy = np.array([[0, 1]]), np.array([2])
    circuit = QuantumCircuit(2)
    circuit.x(1)
    translator, make_arguments = {
        "numpy": (NumpyTranslator, lambda: (sample, energy)),
        "aws": (AwsTranslator, lambda: [{"samples": sample, "energies": energy}]),
        "dwave": (DwaveTranslator, lambda: [dimod.SampleSet.from_samples((sample, "xy"), "BINARY", energy)]),
        "ibm": (IbmTranslator, lambda: sampled_program(circuit, "xy")),
        "qctrl": (QctrlTranslator, lambda: [qctrl_result({"01": 1}, {"n[0]": 0, "n[1]": 1})]),
        "zib": (ZibTranslator, lambda: [solved_by_scip("maximize", x="B", y="B")]),
    }[request.param]
    arguments = make_arguments()
    return lambda **keywords: translator.to_zu(*arguments, **keywords)


def test_every_translator_takes_the_given_or_the_active_environment(to_zu):
    env, timing = environment(x=B, y=B), Timer.start().stop()
    with Environment():
        given = to_zu(env=env, timing=timing)
    with env:
        active = to_zu()
    for solution in (given, active):
        assert (solution.variable_names, solution.samples.tolist()) == (["x", "y"], [[0, 1]])
        assert solution.obj_values is None
    assert (given.runtime, active.runtime) == (timing, None)

    model = Model(env=env)
    model.objective = env.get_variable("x") + 5 * env.get_variable("y")
    assert model.evaluate(given).obj_values.tolist() == [5]

    assert refusal(to_zu)[0] is errors.NoActiveEnvironmentFoundError
    with pytest.raises(TypeError, match="argument 'timing'"):
        to_zu(env=env, timing=1.0)


def test_every_translator_refuses_a_result_over_some_of_the_variables(to_zu):
    assert refusal(to_zu, env=environment(more=B, x=B, y=B))[0] is WRONG_LENGTH


def test_equal_rows_are_joined_under_the_energy_of_the_first():
    result = np.array([[1, -1, 7, 0.5], [0.7, 1, -2.9, 0.25], [1, -1, 7, 0.5]])
    solution = NumpyTranslator.to_zu(result, np.array([3, 4, 5]), env=environment(b=B, s=S, i=I, r=R))
    assert rows(solution) == [
        ({"b": 0, "s": 1, "i": -2, "r": 0.25}, 1, 4),
        ({"b": 1, "s": -1, "i": 7, "r": 0.5}, 2, 3),
    ]


def translate_arrays(samples=((0, 1), (1, 1)), indices=(2, 0), counts=(5, 6), energies=(7, 8, 9)):
    arrays = map(np.asarray, (samples, indices, counts, energies), (float, np.uint64, np.uint64, float))
    return NumpyTranslator.translate(*arrays, None, environment(x=B, y=R))


def translate_dwave(samples=((0, 1), (1, 1)), names="xy", counts=(5, 6), energies=(9.0, 7.0)):
    samples, counts, energies = map(np.asarray, (samples, counts, energies))
    return DwaveTranslator.translate(samples, list(names), counts, energies, env=environment(x=B, y=R))


@pytest.mark.parametrize("translate", [translate_arrays, translate_dwave])
def test_sample_matrices_of_any_layout(translate):
    for order in "CF":
        solution = translate(np.array([[0, 2.5], [1, 3.5]], order=order), counts=(5, 6, 99))
        assert rows(solution) == [({"x": 0, "y": 2.5}, 5, 9), ({"x": 1, "y": 3.5}, 6, 7)]
    assert refusal(translate, np.ones((2, 4))[:, ::2]) == (TypeError, "The given array is not contiguous")

    empty = translate(np.ones((0, 2**40)))
    assert (len(empty), empty.variable_names, empty.raw_energies) == (0, ["x", "y"], None)


@pytest.mark.parametrize(
    ("translate", "arguments", "error", "message"),
    [
        (translate_arrays, {"counts": [1]}, MALFORMED, "too few counts: 1 for 2 samples"),
        (translate_arrays, {"indices": [0]}, MALFORMED, "too few indices: 1 for 2 samples"),
        (translate_arrays, {"energies": [1, 2]}, MALFORMED, "too few energies: 2 for a sample at index 2"),
        (translate_arrays, {"samples": [[-1, 0]]}, WRONG_TYPE, "incompatible"),
        (translate_arrays, {"samples": [[math.nan, 0]]}, WRONG_TYPE, "incompatible"),
        (translate_dwave, {"counts": [1]}, MALFORMED, "too few counts: 1 for 2 samples"),
        (translate_dwave, {"energies": [1.0]}, MALFORMED, "too few energies: 1 for 2 samples"),
        (translate_dwave, {"counts": [1, -1]}, ValueError, "Expected a non-negative number, received: -1"),
        (translate_dwave, {"samples": [[-1, 0]]}, WRONG_TYPE, "incompatible"),
        (translate_dwave, {"samples": [[0, 0, 0]]}, WRONG_LENGTH, "sample length"),
        (translate_dwave, {"names": "xz"}, UNEXPECTED, "found unexpected variable in sample: 'z'"),
        (translate_dwave, {"names": [0, 1]}, TypeError, "argument 'variables_order'"),
    ],
)
def test_arrays_that_do_not_fit_are_refused(translate, arguments, error, message):
    raised, text = refusal(translate, **arguments)
    assert raised is error and message in text


def test_dwave_names_are_read_as_far_as_the_rows_go():
    assert translate_dwave([[4, 1]], names="y").samples.tolist() == [[0, 4]]
    assert translate_dwave([[4, 1]], names="yxz").samples.tolist() == [[1, 4]]


@pytest.mark.parametrize("vartype", ["BINARY", "SPIN"])
def test_dimod_and_the_model_agree_on_the_energies_of_a_sample_set(vartype):
    bqm = dimod.generators.gnp_random_bqm(list("edcab"), 0.8, vartype, random_state=3)
    model = BqmTranslator.to_zu(bqm)
    every = dimod.ExactSolver().sample(bqm)
    assert list(every.variables) != [x.name for x in model.variables()]

    solution = DwaveTranslator.to_zu(dimod.concatenate([every, every.truncate(1)]), env=model.environment)
    assert (len(solution), solution.counts.sum()) == (32, 33)
    evaluated = model.evaluate(solution)
    assert evaluated.obj_values == pytest.approx(solution.raw_energies)
    assert (evaluated.best().sample.to_dict(), evaluated.best().counts) == (every.first.sample, 2)


@pytest.mark.parametrize(
    ("given", "stored"),
    [
        ({"i": 2.9999999, "r": 2.5}, [3, 2.5]),
        ({"i": 2**53 + 1, "r": 2}, [2**53 + 1, 2]),
    ],
)
def test_dwave_values_keep_their_precision(given, stored):
    sample_set = dimod.SampleSet.from_samples(given, "INTEGER", energy=0)
    assert DwaveTranslator.to_zu(sample_set, env=environment(i=I, r=R)).samples.tolist() == [stored]


def test_ibm_qubits_belong_to_the_programs_variables():
    circuit = QuantumCircuit(3)
    circuit.x(0)
    circuit.h(2)
    result, program = sampled_program(circuit, "abc")
    counts = result[0].data.meas.get_counts()

    solution = IbmTranslator.to_zu(result, program, env=environment(c=B, a=B, b=S))
    assert solution.variable_names == ["c", "a", "b"]
    assert sorted(rows(solution), key=lambda row: row[2]) == [
        ({"a": 1, "b": 0, "c": 0}, counts["001"], 1),
        ({"a": 1, "b": 0, "c": 1}, counts["101"], 5),
    ]
    with pytest.raises(errors.VariableNotExistingError):
        IbmTranslator.to_zu(result, program, env=environment(a=B, b=B, other=B))


def test_ibm_lists():
    env = environment(x=B, y=I)
    x, y = env.get_variable("x"), env.get_variable("y")

    def translate(samples, orderings=(y, x), counts=(3, 4, 5)):
        return IbmTranslator.translate(samples, orderings, [1.5, 2.5], counts, env=env)

    assert rows(translate([[-7, 1], [8, 0], [9, 1]])) == [
        ({"x": 1, "y": -7}, 3, 1.5),
        ({"x": 0, "y": 8}, 4, 2.5),
    ]
    assert (len(translate([])), translate([]).variable_names) == (0, ["x", "y"])
    assert refusal(translate, [[0, 0], [0]])[0] is WRONG_LENGTH
    assert refusal(translate, [[0, -1]])[0] is WRONG_TYPE
    assert refusal(translate, [[0, 0]], [y, Variable("stranger", env=Environment())])[0] is UNEXPECTED
    negative = (ValueError, "Expected a non-negative number, received: -1")
    assert refusal(translate, [[0, 0]], counts=[-1]) == negative


def test_qctrl_columns_follow_the_numbers_in_the_names():
    env = environment(a=B, b=S, c=B)
    positions = {"n[2]": 0, "n[][+0][7]": 1, "q[1]": 2, f"n[{2**64 - 1}]": 9}
    solution = QctrlTranslator.to_zu(qctrl_result({"100": 5, "011": 2}, positions), env=env)
    assert rows(solution) == [({"a": 0, "b": 0, "c": 1}, 5, None), ({"a": 1, "b": 1, "c": 0}, 2, None)]
    assert len(QctrlTranslator.to_zu(qctrl_result({}, positions), env=env)) == 0


def test_the_first_missing_qctrl_entry_is_named():
    result = qctrl_result({"1": 1}, {"n[0]": 0})
    for key in reversed(list(result)):
        del result[key]
        expected = (MALFORMED, f"QCTRL result does not contain a '{key}'.")
        assert refusal(QctrlTranslator.to_zu, result, env=environment(x=B)) == expected


@pytest.mark.parametrize(
    ("distribution", "positions", "error", "message"),
    [
        *[
            ({"1": 1}, {name: 0}, MALFORMED, "no number in brackets")
            for name in ("n", "n[0", "n[]", "n[+]", "n[ 0]", "n[-0]", "n[0a]", f"n[{2**64}]")
        ],
        ({"x": 1}, {"n[0]": 0}, MALFORMED, "'x' holds more than digits"),
        ({"1": 1}, {"n[1]": 0}, MALFORMED, "no variable has the number 0"),
        ({"10": 1}, {"n[0]": 0}, MALFORMED, "no variable has the number 1"),
        ({"1": 1}, {"n[0]": 1}, MALFORMED, "'1' has no position 1"),
        ({"10": 1}, {"n[0]": 0, "n[1]": 1}, WRONG_LENGTH, "sample length"),
        ({"1": -1}, {"n[0]": 0}, ValueError, "Expected a non-negative number, received: -1"),
    ],
)
def test_a_malformed_qctrl_result_is_refused(distribution, positions, error, message):
    raised, text = refusal(QctrlTranslator.to_zu, qctrl_result(distribution, positions), env=environment(x=B))
    assert raised is error and message in text


@pytest.mark.parametrize(
    ("goal", "sense", "values"), [("maximize", Sense.Max, [1.5, 1, 1]), ("minimize", Sense.Min, [0, 0, 0])]
)
def test_a_scip_solve(goal, sense, values):
    scip = solved_by_scip(goal, auxiliary="C", b="B", i="I", r="C")
    solution = ZibTranslator.to_zu(scip, env=environment(r=R, i=I, b=B))
    assert rows(solution) == [(dict(zip("rib", values, strict=True)), 1, None)]
    assert solution.sense == sense


def test_scip_values_next_to_an_integer_are_that_integer():
    env = environment(b=B, s=S, i=I, far=I, r=R)
    sample = {
        env.get_variable("b"): 0.9999999999,
        "s": -0.9999999,
        "i": 2.9999999,
        "far": 2.99999,
        "r": 0.9999999,
    }
    assert ZibTranslator.translate(sample, Sense.Min, None, env).samples.tolist() == [
        [1, -1, 3, 2, 0.9999999]
    ]
    assert refusal(ZibTranslator.translate, {**sample, "z": 0}, Sense.Min, None, env)[0] is UNEXPECTED
    assert refusal(ZibTranslator.translate, {**sample, "i": math.inf}, Sense.Min, None, env)[0] is WRONG_TYPE


def fixed_by_scip(value):
    """A solved SCIP model whose one variable, x, lies between `value` and `value`."""
    scip = pyscipopt.Model()
    scip.hideOutput()
    scip.addVar("x", "C", lb=value, ub=value)
    scip.optimize()
    return scip


def fixed_by_highs(value):
    """What HiGHS gives a column that lies between `value` and `value`."""
    highs = highspy.Highs()
    highs.silent()
    highs.addVar(value, value)
    assert highs.run() == highspy.HighsStatus.kOk
    return highs.getSolution().col_value[0]


def with_column(add):
    """A solution of one sample over no variables, after `add` gave it a column."""
    solution = Solution.from_dicts([{}], env=Environment())
    add(solution)
    return solution


# Every way by which a float enters a column, with the error by which it refuses one.
FLOAT_PATHS = {
    "from_dict": (lambda env, vtype, v: Solution.from_dict({"x": v}, env=env), WRONG_TYPE),
    "from_dicts": (lambda env, vtype, v: Solution.from_dicts([{"x": v}], env=env), WRONG_TYPE),
    "add_var": (lambda env, vtype, v: with_column(lambda s: s.add_var("x", [v], vtype)), NO_COLUMN),
    "add_vars": (lambda env, vtype, v: with_column(lambda s: s.add_vars(["x"], [[v]], [vtype])), NO_COLUMN),
    "numpy": (lambda env, vtype, v: NumpyTranslator.to_zu(np.array([[v]]), np.zeros(1), env=env), WRONG_TYPE),
    "aws": (
        lambda env, vtype, v: AwsTranslator.to_zu(
            {"samples": np.array([[v]]), "energies": np.zeros(1)}, env=env
        ),
        WRONG_TYPE,
    ),
    "dwave": (
        lambda env, vtype, v: DwaveTranslator.to_zu(
            dimod.SampleSet.from_samples({"x": v}, "INTEGER", 0), env=env
        ),
        WRONG_TYPE,
    ),
    "scip": (lambda env, vtype, v: ZibTranslator.to_zu(fixed_by_scip(v), env=env), WRONG_TYPE),
    "highs": (lambda env, vtype, v: Solution.from_dict({"x": fixed_by_highs(v)}, env=env), WRONG_TYPE),
}
SOLVERS = {"scip", "highs"}


@pytest.mark.parametrize(
    ("value", "vtype", "stored"),
    [
        (0.9999999, B, 1),
        (1.0000004, B, 1),
        (-1e-7, B, 0),
        (-0.9, B, 0),
        (2.99999, B, 2),
        (255.9, B, 255),
        (-0.9999999, B, None),
        (255.9999999, B, None),
        (math.inf, B, None),
        (-1.0000001, S, -1),
        (-0.9999999, S, -1),
        (0.5, S, 0),
        (-128.9, S, -128),
        (127.9999999, S, None),
        (2.9999999, I, 3),
        (-2.9999999, I, -3),
        (2.7, I, 2),
        (2.0**52 - 0.5, I, 2**52 - 1),
        (2.0**63 - 1024, I, 2**63 - 1024),
        (-(2.0**63), I, -(2**63)),
        (2.0**63, I, None),
        (1e300, I, None),
        (math.nan, I, None),
        (0.9999999, R, 0.9999999),
    ],
    ids=lambda parameter: str(parameter) if isinstance(parameter, Vtype) else None,
)
def test_a_float_within_a_millionth_of_an_integer_is_that_integer_else_cut_toward_zero(value, vtype, stored):
    """`stored` is None for a value refused. The solvers are given only finite values below a million."""
    paths = [path for path in FLOAT_PATHS if path not in SOLVERS or abs(value) < 1e6]
    outcomes, expected = {}, {}
    for path in paths:
        make, refusal_error = FLOAT_PATHS[path]
        try:
            cell = make(environment(x=vtype), vtype, value).samples[0, 0]
            outcomes[path] = (cell, type(cell))
        except (WRONG_TYPE, NO_COLUMN) as error:
            outcomes[path] = type(error)
        expected[path] = refusal_error if stored is None else (stored, type(stored))
    assert outcomes == expected


def test_the_integer_that_a_solver_misses_by_a_little_is_read():
    """The largest x with 0.1 x <= 0.3 is 2.9999999999999996 to HiGHS, and to SCIP without presolving."""
    scip = pyscipopt.Model()
    scip.hideOutput()
    scip.setPresolve(pyscipopt.SCIP_PARAMSETTING.OFF)
    x = scip.addVar("x", "C")
    scip.addCons(0.1 * x <= 0.3)
    scip.setObjective(x, "maximize")
    scip.optimize()
    highs = highspy.Highs()
    highs.silent()
    highs.addVar(0, highspy.kHighsInf)
    highs.changeColCost(0, -1)
    highs.addRow(-highspy.kHighsInf, 0.3, 1, np.array([0]), np.array([0.1]))
    assert highs.run() == highspy.HighsStatus.kOk
    found = highs.getSolution().col_value[0]
    assert (scip.getVal(x), found) == (0.3 / 0.1, 0.3 / 0.1)

    env = environment(x=I)
    assert ZibTranslator.to_zu(scip, env=env).samples.tolist() == [[3]]
    assert Solution.from_dict({"x": found}, env=env).samples.tolist() == [[3]]

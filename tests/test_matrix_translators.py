"""Models to and from QUBO matrices and dimod's binary quadratic models."""

import itertools
import sys

import dimod
import numpy as np
import pytest
from hypothesis import given
from hypothesis import strategies as st
from hypothesis.extra.numpy import arrays

from velmora import Model, Sense, Vtype
from velmora._core import errors
from velmora._core.translator import BqmTranslator, QuboTranslator

B, S, I, R = Vtype.Binary, Vtype.Spin, Vtype.Integer, Vtype.Real  # noqa: E741


def model_over(**vtypes):
    model = Model("m")
    return model, *(model.add_variable(name, vtype) for name, vtype in vtypes.items())


def terms(model):
    objective = model.objective
    return {
        (): objective.get_offset(),
        **{(x.name,): c for x, c in objective.linear_items()},
        **{(x.name, y.name): c for x, y, c in objective.quadratic_items()},
    }


def translate_bqm(vars="xy", linear=((), ()), quadratic=((), (), ()), vartype="BINARY"):
    def columns(values, *indices):
        return np.asarray(values, np.float64), *(np.asarray(each, np.uint64) for each in indices)

    return BqmTranslator.translate(np.array(list(vars)), 1, *columns(*linear), *columns(*quadratic), vartype)


def test_a_model_survives_the_way_through_its_qubo():
    model, x, y = model_over(x=B, y=B)
    model.objective = 2 * x - y + 3 * x * y + 1
    qubo = QuboTranslator.from_zu(model)
    qubo.matrix[0, 0] = 99
    assert qubo.matrix.tolist() == [[2, 1.5], [1.5, -1]]
    assert (qubo.name, qubo.variable_names, qubo.offset, qubo.vtype) == ("m", ["x", "y"], 1, B)

    back = QuboTranslator.to_zu(qubo.matrix, qubo.offset, qubo.variable_names, qubo.name, qubo.vtype)
    assert back.equal_contents(model)
    assert back.environment != model.environment


@given(
    matrix=st.integers(0, 4).flatmap(lambda n: arrays(np.int64, (n, n), elements=st.integers(-3, 3))),
    dtype=st.sampled_from([np.int64, np.float64]),
    order=st.sampled_from("CF"),
    vtype=st.sampled_from([None, S, I]),
)
def test_the_objective_of_a_matrix_is_its_quadratic_form(matrix, dtype, order, vtype):
    model = QuboTranslator.to_zu(matrix.astype(dtype, order=order), offset=0.5, vtype=vtype)
    names = [f"x_{i}" for i in range(len(matrix))]
    assert [(x.name, x.vtype) for x in model.variables()] == [(name, vtype or B) for name in names]
    assert (model.name, model.sense, model.num_variables) == ("unnamed", Sense.Min, len(names))

    coefficients = terms(model)
    assert 0 not in coefficients.values()
    for values in itertools.product(
        (0, 1) if vtype is None else (-1, 1 if vtype == S else 2), repeat=len(names)
    ):
        sample = dict(zip(names, values, strict=True))
        value = sum(c * np.prod([sample[name] for name in key]) for key, c in coefficients.items())
        assert value == np.array(values) @ matrix @ np.array(values) + 0.5


@pytest.mark.parametrize(
    ("matrix", "names", "error", "message"),
    [
        (
            np.eye(3),
            ["a", "b"],
            errors.VariableNamesError,
            "^variable creation failed: Number of variable names",
        ),
        (np.eye(2), ["a", "a"], errors.VariableExistsError, "'a' already exists"),
        (np.eye(2), ["a", "1"], errors.VariableNamesError, "must start with"),
        (np.eye(2), "ab", TypeError, "'variable_names'"),
        (np.eye(2, dtype=np.float32), None, TypeError, "'qubo'"),
        (np.ones(4), None, TypeError, "'qubo'"),
        (np.ones((2, 4))[:, ::2], None, TypeError, "^The given array is not contiguous$"),
        (np.ones((2, 3)), None, errors.TranslationError, r"square, but its shape is \(2, 3\)"),
        (np.ones((2**40, 0)), None, errors.TranslationError, "square"),
    ],
)
def test_a_bad_matrix_or_bad_names_are_refused(matrix, names, error, message):
    with pytest.raises(error, match=message):
        QuboTranslator.to_zu(matrix, variable_names=names)


def meddling_offset(spoil):
    class Offset:
        def __float__(self):
            spoil()
            return 1.0

    return {"offset": Offset()}


def meddling_names(spoil):
    class Names(list):
        def __iter__(self):
            spoil()
            return super().__iter__()

    return {"offset": 1.0, "variable_names": Names(["a", "b", "c"])}


@pytest.mark.parametrize("meddling", [meddling_offset, meddling_names])
@pytest.mark.parametrize("dtype", [np.float64, np.int64])
def test_the_matrix_is_taken_as_it_was_when_its_argument_was_converted(meddling, dtype):
    """Also when converting a later argument frees the matrix's memory."""
    matrix = np.ones((3, 3), dtype)

    def spoil():
        matrix.resize((2, 2), refcheck=False)
        matrix[...] = 7

    arguments = meddling(spoil)
    model = QuboTranslator.to_zu(matrix, **arguments)
    assert model.num_variables == 3
    plain = {key: list(value) if key == "variable_names" else 1.0 for key, value in arguments.items()}
    expected = QuboTranslator.to_zu(np.ones((3, 3)), **plain)
    assert model.encode(compress=False) == expected.encode(compress=False)


def test_an_unaligned_matrix_reads_as_an_aligned_one():
    matrix = np.random.default_rng(3).normal(size=(5, 5))
    memory = np.zeros(matrix.nbytes + 1, np.uint8)
    unaligned = memory[1:].view(np.float64).reshape(5, 5)
    unaligned[...] = matrix
    assert not unaligned.flags.aligned
    model = QuboTranslator.to_zu(unaligned)
    assert model.encode(compress=False) == QuboTranslator.to_zu(matrix).encode(compress=False)


@pytest.mark.parametrize("translator", [QuboTranslator, BqmTranslator])
def test_what_keeps_a_model_from_being_a_qubo_is_reported_in_order(translator):
    def check(model, error, message):
        with pytest.raises(error, match=f"^{message}$"):
            translator.from_zu(model)

    for vtypes in ({"x": B, "y": S}, {"x": B, "y": R}):
        check(model_over(**vtypes)[0], errors.ModelVtypeError, "variables have different vtypes")
    model, x, y = model_over(x=R, y=B)
    check(model, errors.ModelVtypeError, "vtype is not binary or spin")
    model.set_sense(Sense.Max)
    check(model, errors.ModelSenseNotMinimizeError, "the model does not have the sense 'minimize'")
    model.add_constraint(x <= 1)
    check(model, errors.ModelNotUnconstrainedError, "the model is not unconstrained")
    model.objective = x * x * y
    check(model, errors.ModelNotQuadraticError, "the model is not linear or quadratic")


def test_unused_and_removed_variables_do_not_shift_the_others():
    model, gone, x, _, y, _ = model_over(gone=S, x=S, idle=S, y=S, last=S)
    model.objective = 2 * gone + 4 * x * y - y
    model.substitute(gone, -x)

    qubo = QuboTranslator.from_zu(model)
    assert (qubo.variable_names, qubo.vtype) == (["x", "idle", "y", "last"], S)
    assert qubo.matrix.tolist() == [[-2, 0, 2, 0], [0, 0, 0, 0], [2, 0, -1, 0], [0, 0, 0, 0]]
    bqm = BqmTranslator.from_zu(model)
    assert list(bqm.variables) == qubo.variable_names
    assert bqm == dimod.BQM({"x": -2, "idle": 0, "y": -1, "last": 0}, {("x", "y"): 4}, 0, "SPIN")


def test_a_variable_that_another_model_removed():
    model, x, y = model_over(x=I, y=B)
    model.objective = 3 * x * x
    Model(env=model.environment).substitute(x, 1 * y)
    with pytest.raises(errors.TranslationError, match="removed variable at index 0"):
        QuboTranslator.from_zu(model)

    # The term is still the removed variable's, not its successor's.
    model.add_variable("successor")
    with pytest.raises(errors.VariableNotExistingError):
        QuboTranslator.from_zu(model)


def test_a_model_without_variables():
    model = Model()
    model.objective += 2.5
    qubo = QuboTranslator.from_zu(model)
    assert (qubo.matrix.shape, qubo.variable_names, qubo.vtype, qubo.offset) == ((0, 0), [], B, 2.5)
    bqm = BqmTranslator.from_zu(model)
    assert bqm == dimod.BQM({}, {}, 2.5, "BINARY")
    assert terms(BqmTranslator.to_zu(bqm)) == {(): 2.5}


@pytest.mark.parametrize("dtype", [np.float64, np.float32, object])
@pytest.mark.parametrize(("vartype", "vtype"), [("BINARY", B), ("SPIN", S)])
def test_a_bqm_survives_the_way_through_a_model(vartype, vtype, dtype):
    bqm = dimod.BQM(vartype, dtype=dtype)
    bqm.add_linear_from({"z": 1.5, "a": 0, "m": -2})
    bqm.add_quadratic_from({("m", "z"): 3, ("a", "m"): -0.25})
    bqm.offset = 7
    model = BqmTranslator.to_zu(bqm, name="mine")
    assert model.name == "mine"
    assert [(x.name, x.vtype) for x in model.variables()] == [("z", vtype), ("a", vtype), ("m", vtype)]
    assert terms(model) == {(): 7, ("z",): 1.5, ("m",): -2, ("z", "m"): 3, ("a", "m"): -0.25}
    assert BqmTranslator.from_zu(model) == bqm
    for view in (bqm.spin, bqm.binary):
        assert BqmTranslator.from_zu(BqmTranslator.to_zu(view)) == view


def bqm_contents(bqm):
    """What tells two BQMs apart: labels, biases bit for bit, and the order of each neighbourhood."""

    def bits(value):
        return np.float64(value).tobytes()

    return (
        bqm.vartype,
        bits(bqm.offset),
        [(v, bits(bias)) for v, bias in bqm.linear.items()],
        [(v, [(u, bits(bias)) for u, bias in bqm.adj[v].items()]) for v in bqm.variables],
    )


@pytest.mark.parametrize("fill", [0.1, 0.6, 1.0])
@pytest.mark.parametrize(("vartype", "vtype"), [("BINARY", B), ("SPIN", S)])
def test_a_sparse_or_dense_model_reaches_dimod_as_its_arrays(fill, vartype, vtype):
    """Whether the pairs fill a tenth of the matrix or more than half, and whatever their values."""
    generator = np.random.default_rng(7)
    n = 40
    matrix = generator.normal(size=(n, n)) * (generator.random((n, n)) < fill)
    matrix[0, 1], matrix[1, 0], matrix[2, 3], matrix[3, 2] = -0.0, 0.0, np.nan, 1
    model = QuboTranslator.to_zu(matrix, vtype=vtype)
    model.objective = -model.objective  # whose offset is -0.0 for Binary
    names = [x.name for x in model.variables()]
    position = {name: i for i, name in enumerate(names)}
    linear = np.zeros(n)
    for x, c in model.objective.linear_items():
        linear[position[x.name]] = c
    pairs = [(position[x.name], position[y.name], c) for x, y, c in model.objective.quadratic_items()]
    rows, cols, quad = (np.array(column) for column in zip(*pairs, strict=True))
    offset = model.objective.get_offset()
    expected = dimod.BQM.from_numpy_vectors(linear, (rows, cols, quad), offset, vartype, variable_order=names)
    assert bqm_contents(BqmTranslator.from_zu(model)) == bqm_contents(expected)

    # A pair whose coefficient came to zero stays an interaction of the BQM.
    x, y, c = next(iter(model.objective.quadratic_items()))
    model.objective -= c * x * y
    bqm = BqmTranslator.from_zu(model)
    assert bqm.quadratic[x.name, y.name] == 0
    assert bqm.num_interactions == expected.num_interactions


@pytest.mark.parametrize(
    ("bqm", "error", "message"),
    [
        ({}, TypeError, "^Expected bqm to be of type BQM, received: <class 'dict'>$"),
        (dimod.Binary(0), TypeError, "^All BQM variables have to be of type str, received: <class 'int'>$"),
        (dimod.Binary("x[0]"), errors.VariableNamesError, "must only contain"),
    ],
)
def test_a_bad_bqm_is_refused(bqm, error, message):
    with pytest.raises(error, match=message):
        BqmTranslator.to_zu(bqm)


def test_bqm_arrays_are_added_up_as_far_as_they_all_go():
    arrays = {"linear": ([2, 0, 1, 9], [0, 2, 0]), "quadratic": ([3, 1, 5, 9], [1, 0, 1, 0], [0, 1, 1])}
    binary = translate_bqm("xyz", **arrays, vartype="Binary")
    assert terms(binary) == {(): 1, ("x",): 3, ("y",): 5, ("x", "y"): 4}
    assert binary.num_variables == 3
    assert terms(translate_bqm("xyz", **arrays, vartype="spin")) == {(): 6, ("x",): 3, ("x", "y"): 4}


@pytest.mark.parametrize(
    ("arguments", "error", "message"),
    [
        ({"vartype": "ising"}, TypeError, "^unknown vartype 'ising'$"),
        ({"vars": "aa"}, errors.VariableExistsError, "'a' already exists"),
        ({"linear": (np.ones(4)[::2], [0, 1])}, TypeError, "^The given array is not contiguous$"),
        ({"linear": ([0], [2])}, errors.TranslationError, "index 2 is out of range for 2 variables"),
        ({"quadratic": ([1], [2**32], [1])}, errors.TranslationError, "index 4294967296 is out of range"),
        ({"quadratic": ([1], [0], [2])}, errors.TranslationError, "index 2 is out of range"),
    ],
)
def test_bad_bqm_arrays_are_refused(arguments, error, message):
    with pytest.raises(error, match=message):
        translate_bqm(**arguments)


def test_a_missing_package_is_reported_by_the_call_that_needs_it(monkeypatch):
    model = Model()
    BqmTranslator.from_zu(model)
    assert sys.modules[""].to_bqm.__code__.co_filename == "<string>"
    with monkeypatch.context() as patch:
        patch.setitem(sys.modules, "dimod", None)
        with pytest.raises(ModuleNotFoundError, match="dimod"):
            BqmTranslator.from_zu(model)
    assert BqmTranslator.from_zu(model).num_variables == 0

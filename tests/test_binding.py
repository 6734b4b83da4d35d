"""The rules that the binding layer applies to every class."""

import gc
import subprocess
import sys

import numpy as np
import pytest

import velmora as vl
from velmora import errors


def run_python(source):
    return subprocess.run([sys.executable, "-c", source], capture_output=True, text=True, timeout=120)


CORE_CLASSES = [
    "Vtype", "Comparator", "Sense", "ValueSource", "ConstraintType", "Environment", "Expression",
    "ExpressionIterator", "Constant", "Linear", "Quadratic", "HigherOrder", "Model", "ModelSpecs",
    "ModelMetadata", "Variable", "Bounds", "Constraint", "ConstraintCollection", "ResultView", "Result",
    "ResultIterator", "SamplesIterator", "SampleIterator", "Samples", "Sample", "Solution", "Timing", "Timer",
    "Unbounded",
]  # fmt: skip
TRANSLATOR_CLASSES = [
    "Qubo", "QuboTranslator", "BqmTranslator", "CqmTranslator", "DwaveTranslator", "QctrlTranslator",
    "LpTranslator", "IbmTranslator", "ZibTranslator", "AwsTranslator", "NumpyTranslator",
]  # fmt: skip
ERROR_BASES = {
    "DecodeError": Exception,
    "DifferentEnvsError": Exception,
    "ModelNotQuadraticError": "TranslationError",
    "ModelNotUnconstrainedError": "TranslationError",
    "ModelSenseNotMinimizeError": "TranslationError",
    "ModelVtypeError": "TranslationError",
    "VariableNamesError": "TranslationError",
    "MultipleActiveEnvironmentsError": Exception,
    "NoActiveEnvironmentFoundError": Exception,
    "VariableExistsError": Exception,
    "VariableNotExistingError": Exception,
    "VariableOutOfRangeError": Exception,
    "VariableCreationError": Exception,
    "VariablesFromDifferentEnvsError": Exception,
    "SolutionTranslationError": Exception,
    "SampleIncorrectLengthError": "SolutionTranslationError",
    "SampleUnexpectedVariableError": "SolutionTranslationError",
    "SampleIncompatibleVtypeError": "SolutionTranslationError",
    "IllegalConstraintNameError": Exception,
    "TranslationError": Exception,
    "ComputationError": Exception,
    "EvaluationError": Exception,
    "DuplicateConstraintNameError": Exception,
    "CompilationError": RuntimeError,
    "StartCannotBeInferredError": TypeError,
    "NoConstraintForKeyError": IndexError,
    "SampleColCreationError": RuntimeError,
    "InternalPanicError": RuntimeError,
}
SIGNATURES = {
    "Environment": "()",
    "Expression": "(env=None)",
    "Model": "(name=None, sense=None, env=None)",
    "ModelSpecs": "(sense=None, vtypes=None, constraints=None, max_degree=None, max_constraint_degree=None, "
    "max_num_variables=None)",
    "ModelMetadata": "()",
    "Variable": "(name, vtype=None, bounds=None, env=None)",
    "Bounds": "(lower=..., upper=...)",
    "Constraint": "(lhs, rhs, comparator, name=None)",
    "ConstraintCollection": "()",
    "Sample": "(assignments, vars)",
    "Unbounded": "()",
    "PassManager": "(passes=None)",
    "AnalysisPass": "(*args, **kwargs)",
    "TransformationPass": "(*args, **kwargs)",
    "MetaAnalysisPass": "(*args, **kwargs)",
    "Pipeline": "(passes, name=None)",
    "IfElsePass": "(requires, condition, then, otherwise, name=None)",
    "TransformationOutcome": "(model, action, analysis=None)",
    "ChangeSensePass": "(sense)",
    "MaxBiasAnalysis": "()",
    "BinarySpinPass": "(vtype, prefix)",
}
SUBCLASSABLE = {
    "Variable", "Model", "ModelSpecs", "ModelMetadata", "ConstraintCollection", "BasePass",
    "TransformationPass", "AnalysisPass", "MetaAnalysisPass",
}  # fmt: skip
UNHASHABLE = {
    "Vtype", "Comparator", "Sense", "ConstraintType", "Environment", "Expression", "Constraint",
    "ConstraintCollection", "ResultView", "Solution", "Timing",
}  # fmt: skip


def test_the_module_lists_its_names_in_the_order_of_adding():
    core = vl._core
    submodules = ["translator", "transformations", "errors", "utils"]
    versions = ["__version__", "__zu_model_version__", "__velmora_version__"]
    assert core.__all__ == [*versions, *CORE_CLASSES, *submodules]
    assert (core.__doc__, core.__version__, core.__zu_model_version__, core.__velmora_version__) == (
        "",
        "1.1.3",
        "0.3.2",
        "1.1.3",
    )
    keys = [
        "velmora._core.translator",
        "velmora.transformations",
        "velmora._core.errors",
        "velmora._core.utils",
    ]
    for name, key in zip(submodules, keys, strict=True):
        assert getattr(core, name).__name__ == name
        assert sys.modules[key] is getattr(core, name)
    assert "velmora._core.transformations" not in sys.modules
    assert (core.translator.__all__, core.utils.__all__) == (TRANSLATOR_CLASSES, ["quicksum"])
    for module in [core, *(getattr(core, name) for name in submodules)]:
        assert {"ConstraintCollectionIterator", "IfElseInfo", "CompressionError"}.isdisjoint(vars(module))


def test_the_exception_classes():
    assert errors.__all__ == list(ERROR_BASES)
    for name, base in ERROR_BASES.items():
        error = getattr(errors, name)
        base = getattr(errors, base) if isinstance(base, str) else base
        assert (error.__name__, error.__module__, error.__bases__) == (name, "velmora._core.errors", (base,))
        assert (error.__doc__ is None) == (name == "SolutionTranslationError")
    assert errors.DecodeError.__doc__.endswith("not generated\nby `.encode()`.")
    with pytest.raises(ImportError):
        from velmora._core.errors import CompressionError  # noqa: F401


def test_the_class_declarations():
    core, transformations = vl._core, vl._core.transformations
    classes = [getattr(core, name) for name in CORE_CLASSES]
    classes += [getattr(core.translator, name) for name in TRANSLATOR_CLASSES]
    classes += [getattr(transformations, name) for name in transformations.__all__]
    assert len(classes) == 58
    for cls in classes:
        name = cls.__name__
        assert (cls.__qualname__, cls.__base__, cls.__text_signature__) == (
            name,
            object,
            SIGNATURES.get(name),
        )
        assert (cls.__dictoffset__, cls.__weakrefoffset__, cls.__hash__ is None) == (0, 0, name in UNHASHABLE)
        try:
            type("Derived", (cls,), {})
            assert name in SUBCLASSABLE
        except TypeError:
            assert name not in SUBCLASSABLE
        if name not in SIGNATURES:
            with pytest.raises(TypeError, match="cannot create"):
                cls()
    assert repr(transformations.AnalysisPass) == "<class 'velmora.transformations.AnalysisPass'>"
    assert vl.Variable.__doc__.startswith(
        "Represents a symbolic variable within an optimization environment."
    )
    assert (vl.ModelMetadata.__doc__, vl.ValueSource.__doc__, transformations.IR.__doc__) == ("", None, None)
    assert vl.Sense.Min is vl.Sense.Min


@pytest.mark.parametrize(
    ("call", "error", "message"),
    [
        ("m.add_variable()", TypeError, "add_variable() missing required argument 'name'"),
        (
            "m.add_variable('a', name='b')",
            TypeError,
            "add_variable() got multiple values for argument 'name'",
        ),
        ("vl.Model(size=1)", TypeError, "Model() got an unexpected keyword argument 'size'"),
        (
            "vl.Environment(1)",
            TypeError,
            "Environment() takes at most 0 positional arguments but 1 were given",
        ),
        (
            "vl.Model(sense=1, env=2)",
            TypeError,
            "argument 'sense': 'int' object cannot be converted to 'Sense'",
        ),
        ("m.variables(1)", TypeError, "argument 'active': 'int' object cannot be converted to 'PyBool'"),
        ("m.objective.separate('x')", TypeError, "argument 'variables': Can't extract `str` to `Vec`"),
        (
            "1 in m.environment",
            TypeError,
            "argument 'varname': 'int' object cannot be converted to 'PyString'",
        ),
        ("m.name = None", TypeError, "argument 'name': 'NoneType' object cannot be converted to 'PyString'"),
        ("vl.ModelSpecs(max_degree=-1)", OverflowError, "can't convert negative int to unsigned"),
        ("del m.objective", AttributeError, "can't delete attribute"),
        ("del m.constraints[0]", NotImplementedError, "can't delete item"),
    ],
)
def test_refused_calls(call, error, message):
    with pytest.raises(error) as caught:
        exec(call, {"vl": vl, "m": vl.Model()})
    assert (caught.value.args, caught.value.__cause__) == ((message,), None)


def test_a_numpy_bool_is_a_bool():
    assert vl.Model().variables(active=np.True_) == []


def test_a_subclass_instance_stands_for_its_base(env):
    class Tagged(vl.Variable):
        def __init__(self, name):
            self.tag = name.upper()

    x = Tagged("x")
    assert (type(x), x.tag, str(2 * x + x), x == env.get_variable("x")) == (Tagged, "X", "3 * x", True)
    with pytest.raises(TypeError):
        object.__new__(Tagged)


@pytest.mark.parametrize(
    ("member", "number", "texts"),
    [
        (vl.Vtype.Real, 3, ("Real", "Real", "Real", "Real")),
        (vl.Comparator.Le, 1, ("Le", "<=", "Le", "Le")),
        (vl.Sense.Max, 1, ("Sense.Max", "Sense.Max", "Max", "Maximize")),
        (vl.ConstraintType.Equality, 1, ("ConstraintType.Equality",) * 2 + ("Equality",) * 2),
    ],
)
def test_enumerations(member, number, texts):
    assert (repr(member), str(member), member.name, member.value) == texts
    assert int(member) == number == member != float(number)
    assert member != vl.Vtype.Spin and member != number + 256
    assert (member != np.array([number, 9])).tolist() == [False, True]
    for unsupported in [lambda: hash(member), lambda: member < member, type(member)]:
        with pytest.raises(TypeError):
            unsupported()


def test_a_fault_is_reported_and_raised(capfd):
    message = "you should not be able to interact with __Ghost variables in Python."
    with pytest.raises(errors.InternalPanicError) as caught:
        getattr(vl.Vtype, "__Ghost").name
    assert str(caught.value).startswith(f"internal panic: {message}\n\n--- Call backtrace ---\npanicked at ")
    assert message in capfd.readouterr().err


def test_trying_a_number_drops_only_ordinary_exceptions(env):
    class Failing:
        def __init__(self, error):
            self.error = error

        def __float__(self):
            raise self.error

    x = vl.Variable("x")
    for use in [lambda k: x + k, lambda k: k - 2 * x, lambda k: x <= k, vl.Bounds]:
        with pytest.raises(TypeError):
            use(Failing(ValueError))
        with pytest.raises(KeyboardInterrupt):
            use(Failing(KeyboardInterrupt))


def test_a_conversion_that_reaches_back_meets_the_borrow(env):
    e = vl.Variable("x") + 1
    seen = []

    class Reentrant:
        def __float__(self):
            with pytest.raises(RuntimeError) as caught:
                str(e)
            seen.append(str(caught.value))
            return 2.0

    e *= Reentrant()
    assert (seen, str(e)) == (["Already mutably borrowed"], "2 * x + 2")


def test_a_long_chain_of_objects_is_released_without_recursion():
    chain = None
    for _ in range(200_000):
        link = vl.ModelMetadata()
        link["next"] = chain
        chain = link
    del link, chain
    gc.collect()


@pytest.mark.needs_plain_allocator
def test_exhausted_memory_is_an_ordinary_error():
    result = run_python("""
import resource, velmora as vl
model = vl.Model()
model.objective = vl.quicksum(model.add_variable(f"x{i}") for i in range(50_000))
resource.setrlimit(resource.RLIMIT_AS, (4 << 30, 4 << 30))
try:
    model.objective *= model.objective
except MemoryError:
    print(model.objective.degree())
""")
    assert result.stdout == "1\n", result.stderr


@pytest.mark.needs_plain_allocator
def test_the_class_of_a_compression_failure_is_made_when_it_is_first_raised():
    result = run_python("""
import os, re, resource, velmora as vl
env = vl.Environment()
vl.Variable("x", env=env)
def made():
    return [cls.__name__ for cls in Exception.__subclasses__()].count("CompressionError")
print(made())
used = int(open("/proc/self/statm").read().split()[0]) * os.sysconf("SC_PAGE_SIZE")
resource.setrlimit(resource.RLIMIT_AS, (used + (32 << 20), resource.getrlimit(resource.RLIMIT_AS)[1]))
try:
    env.encode(level=22)
except Exception as error:
    quoted = re.fullmatch(r"compression failed: '[^']+'", *error.args)
    print(made(), type(error).__module__, quoted is not None)
print(vl.Environment.decode(env.encode()).equal_contents(env))
""")
    assert result.stdout.split("\n") == ["0", "1 velmora._core.errors True", "True", ""], result.stderr


def test_a_daemon_thread_inside_a_call_does_not_spoil_the_exit():
    result = run_python("""
import threading, time, velmora as vl
def items():
    while True:
        time.sleep(0.001)
        yield 1
threading.Thread(target=vl.quicksum, args=(items(),), daemon=True).start()
time.sleep(0.02)
class Slow:
    def __del__(self, sleep=time.sleep):
        sleep(0.05)
keeps_the_exit_busy = Slow()
""")
    assert (result.returncode, result.stderr) == (0, "")


def test_the_module_is_made_once_and_for_one_interpreter():
    # From 3.13 on a sub-interpreter shares the main one's rules for modules only when made "legacy", and its
    # failure comes back as a value.
    result = run_python("""
import importlib, sys, velmora
first = sys.modules.pop("velmora._core")
assert importlib.import_module("velmora._core") is first
try:
    import _interpreters as interpreters
except ImportError:
    import _xxsubinterpreters as interpreters
    interpreters.run_string(interpreters.create(), "import velmora")
else:
    failure = interpreters.run_string(interpreters.create("legacy"), "import velmora")
    raise SystemExit(f"{failure.type.__name__}'>: {failure.msg}")
""")
    assert "ImportError'>: velmora._core does not support sub-interpreters" in result.stderr

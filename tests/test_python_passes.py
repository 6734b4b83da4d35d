"""The protocol of passes written in Python."""

from collections import namedtuple
from types import SimpleNamespace

import pytest

import velmora as vl
from passes import (
    analysis,
    fail,
    if_else,
    meta_analysis,
    run,
    sample_of,
    small_model,
    there_and_back,
    transformation,
)
from velmora import errors
from velmora.transformations import (
    ActionType,
    AnalysisPass,
    BasePass,
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    MetaAnalysisPass,
    PassManager,
    Pipeline,
    TransformationOutcome,
    TransformationPass,
)

DID = ActionType.DidTransform
IN_T = "Compilation Error: Error in transformation pass 't': "


def test_the_base_classes_take_any_arguments_and_implement_nothing():
    model, cache = small_model(), run().cache
    bases = [base(1, 2, three=3) for base in (AnalysisPass, MetaAnalysisPass, TransformationPass)]
    plain, meta, transforming = bases
    assert [base.requires for base in bases] + [transforming.invalidates] == [[]] * 4
    with pytest.raises(NotImplementedError, match=r"^'name' property is not implemented\.$"):
        meta.name
    for method, subject, parameter in [
        (plain.run, model, "model"),
        (meta.run, [plain], "pipeline"),
        (transforming.run, model, "model"),
        (transforming.backwards, sample_of(model), "solution"),
    ]:
        with pytest.raises(NotImplementedError, match=rf"^'{method.__name__}' method is not implemented\.$"):
            method(subject, cache)
        with pytest.raises(TypeError, match=f"^argument '{parameter}': "):
            method([1], cache)
        with pytest.raises(TypeError, match=r"^argument 'cache': "):
            method(subject, {})
    with pytest.raises(TypeError):
        type("Derived", (BasePass,), {})()


@pytest.mark.parametrize(
    ("base", "members", "kind", "missing"),
    [
        (AnalysisPass, [], "AnalysisPass", "name"),
        (AnalysisPass, ["name"], "AnalysisPass", "run"),
        (MetaAnalysisPass, ["name"], "AnalysisPass", "run"),
        (TransformationPass, ["name", "backwards"], "TransformationPass", "run"),
        (TransformationPass, ["name", "run"], "TransformationPass", "backwards"),
    ],
)
def test_a_subclass_must_override_what_its_kind_needs(base, members, kind, missing):
    incomplete = type("MyPass", (base,), dict.fromkeys(members))()
    manager, pipeline = PassManager(), Pipeline([])
    for use in (manager.add, pipeline.add, lambda one: PassManager([one]), lambda one: Pipeline([one])):
        with pytest.raises(RuntimeError, match=f"^MyPass is not a valid {kind}: must override '{missing}'$"):
            use(incomplete)
    assert (str(manager), len(pipeline)) == ("PassManager\n", 0)


def test_an_object_that_is_no_pass_is_refused_with_every_reason():
    classes = {
        "PyAnalysisPass": "AnalysisPass",
        "PyTransformationPass": "TransformationPass",
        "PyPipeline": "Pipeline",
        "PyMetaAnalysisPass": "MetaAnalysisPass",
        "ChangeSense": "ChangeSensePass",
        "MaxBias": "MaxBiasAnalysis",
        "BinarySpin": "BinarySpinPass",
        "IfElse": "IfElsePass",
    }
    with pytest.raises(TypeError) as raised:
        PassManager().add(**{"pass": 1})
    assert str(raised.value).splitlines() == [
        f"argument 'pass': failed to extract enum AnyPass ('{' | '.join(classes)}')",
        *(
            f"- variant {variant} ({variant}): TypeError: failed to extract field AnyPass::{variant}.0, "
            f"caused by TypeError: 'int' object cannot be converted to '{name}'"
            for variant, name in classes.items()
        ),
    ]


@pytest.mark.parametrize(
    ("call", "message"),
    [
        (lambda p: PassManager("abc"), "argument 'passes': Can't extract `str` to `Vec`"),
        (lambda p: Pipeline([AnalysisPass(), 1], 2), "argument 'passes': failed to extract enum"),
        (lambda p: Pipeline([AnalysisPass()], 2), "argument 'name'"),
        (lambda p: IfElsePass("a", 1, p, p), "argument 'requires': Can't extract `str` to `Vec`"),
        (lambda p: IfElsePass([], 1, 2, p), "argument 'condition': Condition must be callable"),
        (lambda p: IfElsePass([], bool, p, []), "argument 'otherwise': 'list' object cannot be converted"),
        (lambda p: ChangeSensePass(1), "argument 'sense'"),
        (lambda p: BinarySpinPass(vl.Vtype.Spin), "'prefix'"),
        (lambda p: MaxBiasAnalysis(1), "positional"),
        (lambda p: TransformationOutcome(small_model(), 0), "argument 'action'"),
    ],
)
def test_wrong_arguments_are_named_in_order(call, message):
    with pytest.raises(TypeError, match=message):
        call(Pipeline([]))


@pytest.mark.parametrize(
    ("attribute", "value", "reason"),
    [
        ("name", lambda self: "t", "TypeError: 'method' object cannot be converted to 'PyString'"),
        ("name", property(fail), "ValueError: bad"),
        ("requires", "a", "TypeError: Can't extract `str` to `Vec`"),
        ("requires", {"a"}, "TypeError: 'set' object cannot be converted to 'Sequence'"),
        ("invalidates", [1], "TypeError: 'int' object cannot be converted to 'PyString'"),
    ],
)
def test_an_unreadable_attribute_is_an_ordinary_error(attribute, value, reason):
    broken = transformation("t", backwards=fail, requires=["a"])
    model, manager = small_model(), PassManager([analysis("a"), broken])
    ir, nested = manager.run(model), if_else(True, [broken])
    setattr(type(broken), attribute, value)
    pipeline = Pipeline([])

    in_a_run = [lambda: manager.run(model)]
    outside = [lambda: Pipeline([broken]), lambda: pipeline.add(broken)]
    if attribute == "name":
        in_a_run += [lambda: manager.backwards(sample_of(model), ir), lambda: run(analysis("a"), nested)]
        outside += [lambda: str(manager), lambda: repr(Pipeline([nested]))]
    for uses, kind, lead in (
        (in_a_run, errors.CompilationError, "Compilation Error: "),
        (outside, RuntimeError, ""),
    ):
        for use in uses:
            with pytest.raises(RuntimeError) as raised:
                use()
            assert (raised.type, str(raised.value)) == (kind, f"{lead}no '{attribute}' method: {reason}")
    assert (len(pipeline), pipeline.requires, pipeline.satisfies) == (0, [], set())
    assert model.name == "small"


def test_a_pass_that_comes_back_to_itself_without_python_frames_cannot_overflow_the_stack():
    class Endless(AnalysisPass):
        name, run = "endless", None
        requires = property(Pipeline)

        def __getitem__(self, index):
            return [self][index]

    with pytest.raises(
        RuntimeError, match=r"RecursionError: maximum recursion depth exceeded while calling a pass$"
    ):
        Pipeline([Endless()])


def test_an_interrupt_is_not_turned_into_a_failure_of_the_pass():
    def interrupt(*_):
        raise KeyboardInterrupt

    outcome = type("Outcome", (), {"model": property(interrupt)})()
    for each in meta_analysis("m", interrupt), if_else(interrupt), transformation("t", lambda *_: outcome):
        with pytest.raises(KeyboardInterrupt):
            run(each)


def test_an_analysis_gets_a_plain_copy_of_the_model():
    class Labelled(vl.Model):
        pass

    def meddle(model, cache):
        model.add_constraint(model.add_variable("new") <= 0)
        return type(model), len(model._metadata)

    model = Labelled()
    model._metadata["label"] = 1
    ir = run(analysis("a", meddle), model=model)
    assert ir.cache["a"] == (vl.Model, 0)
    assert (ir.model.num_constraints, len(ir.model.variables()), model.variables()) == (0, 1, [])


Reordered = namedtuple("Reordered", "analysis action model")


@pytest.mark.parametrize(
    ("report", "found"),
    [
        (lambda model: (model, DID), None),
        (lambda model: (model, DID, "x"), "x"),
        (lambda model: (model.deep_clone(), DID, None), None),
        (lambda model: TransformationOutcome(model, DID, analysis="x"), "x"),
        (lambda model: SimpleNamespace(model=model, action=DID, analysis="x"), "x"),
        (lambda model: Reordered("x", DID, model), "x"),
    ],
)
def test_a_transformation_reports_in_any_of_these_forms(report, found):
    def rename(model, cache):
        model.name = "changed"
        return report(model)

    ir = run(transformation("t", rename))
    assert (ir.model.name, ir.cache["t"]) == ("changed", found)


def test_what_is_no_outcome_is_refused_with_every_reason():
    def reasons(report):
        with pytest.raises(errors.CompilationError) as raised:
            run(transformation("t", lambda model, cache: report(model)))
        heading, *lines = str(raised.value).splitlines()
        forms = "('Structured | Tuple2 | Tuple3')"
        assert heading == f"{IN_T}TypeError: failed to extract enum PyTransformationOutcome {forms}"
        return lines

    field = "TypeError: failed to extract field"
    structured = (
        f"- variant Structured (Structured): {field} PyTransformationOutcome::Structured.0, caused by "
    )
    no_action = "caused by TypeError: 'int' object cannot be converted to 'ActionType'"
    assert reasons(lambda model: (model, 5)) == [
        f"{structured}AttributeError: 'tuple' object has no attribute 'model'",
        f"- variant Tuple2 (Tuple2): {field} PyTransformationOutcome::Tuple2.1, {no_action}",
        "- variant Tuple3 (Tuple3): ValueError: expected tuple of length 3, but got tuple of length 2",
    ]
    assert reasons(lambda model: SimpleNamespace(model=model, action=5))[:2] == [
        f"{structured}{field} StructuredPyTransformationOutcome.action, {no_action}",
        "- variant Tuple2 (Tuple2): TypeError: 'SimpleNamespace' object cannot be converted to 'PyTuple'",
    ]

    def own_cause(_):
        error = ValueError("bad")
        raise error from error

    outcome = type("Outcome", (), {"model": property(own_cause)})()
    assert reasons(lambda model: outcome)[0] == f"{structured}ValueError: bad"


@pytest.mark.parametrize("part", [lambda o: o, lambda o: o.model, lambda o: o.model.objective])
def test_a_model_that_is_still_held_fails_the_run(part):
    kept = []

    def keep(model, cache):
        outcome = TransformationOutcome.nothing(model)
        kept.append(part(outcome))
        return outcome

    with pytest.raises(errors.CompilationError) as raised:
        run(transformation("t", keep))
    assert str(raised.value) == f"{IN_T}Model reference leaked out of transformation scope."


KEPT = []


@pytest.mark.parametrize(
    "nest", [lambda one: one, lambda one: Pipeline([one]), lambda one: if_else(True, [if_else(True, [one])])]
)
@pytest.mark.parametrize(
    ("members", "text"),
    [
        ({"backwards": fail}, "ValueError: bad"),
        ({"backwards": lambda *_: None}, "TypeError: 'NoneType' object cannot be converted to 'Solution'"),
        (
            {"backwards": lambda solution, cache: KEPT.append(solution) or solution},
            "Solution reference leaked out of backwards scope.",
        ),
        (
            {"run": lambda model, cache: (model, ActionType.DidAnalysis)},
            "unexpected action type from TransformationPass!",
        ),
    ],
)
def test_a_transformation_that_breaks_the_rules_fails_alike_at_any_depth(nest, members, text):
    model = small_model()
    solution = sample_of(model)
    manager = PassManager([nest(transformation("t", **members))])
    with pytest.raises(errors.CompilationError) as raised:
        manager.backwards(solution, manager.run(model))
    assert str(raised.value) == IN_T + text
    assert model.evaluate(solution).obj_values.tolist() == [3]


def test_the_way_back_may_return_another_solution():
    def zeros(solution, cache):
        return vl.Solution.from_dict({"a": 0, "b": 0}, env=small_model().environment)

    assert there_and_back(transformation("t", backwards=zeros)).obj_values.tolist() == [4]


def test_an_outcome_shares_its_model_and_has_three_writable_fields():
    model = small_model()
    outcome = TransformationOutcome.nothing(model)
    outcome.model.name = "shared"
    outcome.model._metadata["key"] = 1
    assert (model.name, model._metadata["key"]) == ("shared", 1)
    assert (outcome.action, outcome.analysis) == (ActionType.DidNothing, None)

    outcome.model, outcome.action, outcome.analysis = vl.Model("other"), DID, model
    assert (outcome.model.name, outcome.action, outcome.analysis is model) == ("other", DID, True)
    with pytest.raises(TypeError, match=r"^argument 'model': "):
        outcome.model = 5
    with pytest.raises(AttributeError, match=r"^can't delete attribute$"):
        del outcome.analysis

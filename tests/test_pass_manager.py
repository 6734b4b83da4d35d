"""Running lists of passes: dependencies, the cache, the log, nesting and the way back."""

import gc
import signal
import threading
from concurrent.futures import ThreadPoolExecutor
from itertools import pairwise

import numpy as np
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
from velmora import errors, transformations
from velmora.transformations import (
    IR,
    ActionType,
    AnalysisCache,
    AnalysisPass,
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
)


def keys(cache):
    return [line.split(":")[0].strip() for line in repr(cache).splitlines()]


def outline(log):
    return [
        (step.pass_name, step.kind, *([] if step.components is None else [outline(step.components)]))
        for step in log
    ]


def on_another_thread(work):
    """Runs `work` on a small stack. Each thread collects its own garbage, which may be bound to it."""
    gc.collect()
    usual = threading.stack_size(512 * 1024)
    try:
        with ThreadPoolExecutor(1) as thread:
            result = thread.submit(work).result()
            thread.submit(gc.collect).result()
            return result
    finally:
        threading.stack_size(usual)


def test_the_submodule_lists_its_classes_under_its_name_in_sys_modules():
    assert {getattr(transformations, name).__module__ for name in transformations.__all__} == {
        "velmora.transformations"
    }
    # The type names that error texts show are those that the classes were made with.
    for cls, text in [(AnalysisCache, "'AnalysisCache'"), (IR, "'velmora._core.transformations.IR'")]:
        with pytest.raises(TypeError, match=f"^cannot create {text} instances$"):
            cls()
    assert (int(ActionType.DidPipeline), repr(ActionType.DidNothing)) == (4, "ActionType.DidNothing")
    assert ActionType.DidTransform != 0


def test_a_run_works_on_a_copy_and_hands_out_copies():
    model = small_model()
    ir = PassManager().run(model)
    assert (ir.execution_log, repr(ir.cache)) == ([], "")
    assert ir.model.equal_contents(model)
    assert ir.model.environment != model.environment

    first = ir.model
    first.objective += first.add_variable("c")
    assert ir.model.num_variables == 2
    assert [x.name for x in ir.model.variables()] == ["a", "b", "c"]
    assert PassManager().backwards(sample_of(model), ir).obj_values.tolist() == [3]


A, NEEDS_A = analysis("a"), analysis("b", requires=["a"])


@pytest.mark.parametrize(
    ("passes", "failing"),
    [
        ([A, NEEDS_A], None),
        ([NEEDS_A, A], "b"),
        ([analysis("a", requires=("a",))], "a"),
        ([A, transformation("t", invalidates=["a"]), NEEDS_A], "b"),
        ([transformation("a", invalidates=["a"]), NEEDS_A], "b"),
        (lambda: [Pipeline([A]), NEEDS_A], None),
        (lambda: [Pipeline([NEEDS_A, A], "p")], "p"),
        (lambda: [if_else(True, [A], [A]), NEEDS_A], "b"),
        (lambda: [if_else(True, [], [NEEDS_A])], "choice"),
        (lambda: [if_else(True, name="a"), NEEDS_A], None),
    ],
)
def test_dependencies_are_checked_before_anything_runs(passes, failing):
    ran = []
    manager = PassManager(
        [analysis("first", lambda *_: ran.append(1)), *(passes() if callable(passes) else passes)]
    )
    if failing is None:
        manager.run(small_model())
        return
    with pytest.raises(errors.CompilationError) as raised:
        manager.run(small_model())
    issue = f"Dependency issue: Pass '{failing}' requires 'a', which is not satisfied."
    assert (str(raised.value), ran) == (f"Compilation Error: {issue}", [])


def test_the_log_and_the_cache_record_every_step():
    def outcome(action, found=None):
        return lambda model, cache: (model, action, found)

    ir = run(
        analysis("silent", lambda *_: None),
        analysis("zero", lambda *_: 0),
        transformation("idle", outcome(ActionType.DidNothing, "dropped")),
        Pipeline([transformation("plain", invalidates=["zero"]), Pipeline([], "empty")], "group"),
        if_else(lambda cache: np.bool_(cache["zero"]), [A], [meta_analysis("meta")]),
        transformation("telling", outcome(ActionType.DidTransform, "told")),
    )
    group = [("plain", ActionType.DidTransform), ("empty", ActionType.DidPipeline, [])]
    assert outline(ir.execution_log) == [
        ("silent", ActionType.DidNothing),
        ("zero", ActionType.DidAnalysis),
        ("idle", ActionType.DidNothing),
        ("group", ActionType.DidPipeline, group),
        ("choice", ActionType.DidIfElse, [("meta", ActionType.DidAnalysis)]),
        ("telling", ActionType.DidAnalysisTransform),
    ]
    assert keys(ir.cache) == ["zero", "choice", "meta", "telling"]
    assert (ir.cache["zero"], ir.cache.get("telling"), ir.cache["idle"]) == (0, "told", None)
    assert ir.cache["choice"].fulfilled_condition is False

    outer = ir.execution_log[3]
    inner = outer.components[0].timing
    instants = [ir.execution_log[2].timing.end, outer.timing.start, inner.start, inner.end, outer.timing.end]
    assert all(a <= b for a, b in pairwise(instants))
    assert inner.qpu is None


def test_a_name_that_comes_again_keeps_its_place_in_the_cache():
    seen = []
    ir = run(
        analysis("a", lambda *_: 1),
        analysis("choice", lambda model, cache: seen.append(cache) or "earlier"),
        Pipeline([analysis("b"), analysis("a", lambda *_: 2)]),
        if_else(True),
        if_else(True, [analysis("c", lambda model, cache: seen.append(cache))], name="if-else-info"),
    )
    assert keys(ir.cache) == ["a", "choice", "b", "if-else-info"]
    assert (ir.cache["a"], ir.cache["choice"]) == (2, "earlier")
    assert ir.cache.if_else_info().fulfilled_condition is True
    assert (keys(seen[0]), seen[0]["a"], seen[1].if_else_info()) == (["a"], 1, None)


def test_a_name_is_read_afresh_for_the_check_the_cache_and_the_log():
    reads = iter(range(10))
    members = {"name": property(lambda self: f"n{next(reads)}"), "run": lambda self, model, cache: 1}
    ir = run(type("Changing", (AnalysisPass,), members)())
    assert (keys(ir.cache), ir.execution_log[0].pass_name) == (["n1"], "n2")


def test_the_cache_hands_out_python_results_themselves_and_native_ones_as_copies():
    native = run(MaxBiasAnalysis()).cache
    bias = native.max_bias()
    assert native["max-bias"] is not native["max-bias"]
    assert (native["max-bias"].val, native.binary_spin_info(), native.if_else_info()) == (3.0, None, None)

    foreign = run(analysis("max-bias", lambda *_: bias)).cache
    assert foreign["max-bias"] is bias
    assert foreign.max_bias() is None
    with pytest.raises(TypeError, match="argument 'key'"):
        list(foreign)


IN_IF_ELSE = "Error in if-else pass: Compilation Error: "


@pytest.mark.parametrize(
    ("make", "text"),
    [
        (lambda: analysis("p", fail), "Error in analysis pass 'p': ValueError: bad"),
        (lambda: meta_analysis("p", fail), "Error in meta-analysis pass 'p': ValueError: bad"),
        (lambda: Pipeline([transformation("p", fail)]), "Error in transformation pass 'p': ValueError: bad"),
        (lambda: if_else(fail), f"{IN_IF_ELSE}ValueError: bad"),
        (lambda: if_else(1), f"{IN_IF_ELSE}TypeError: 'int' object cannot be converted to 'PyBool'"),
        (
            lambda: if_else(True, [if_else(True), Pipeline([if_else(False, [], [analysis("p", fail)])])]),
            f"{IN_IF_ELSE * 2}Error in analysis pass 'p': ValueError: bad",
        ),
    ],
)
def test_a_failure_says_where_it_happened(make, text):
    with pytest.raises(errors.CompilationError) as raised:
        run(make())
    assert str(raised.value) == f"Compilation Error: {text}"
    assert text.endswith(str(raised.value.__cause__))


@pytest.mark.parametrize(
    ("passes", "requires", "satisfies"),
    [
        ([], [], set()),
        ([A, NEEDS_A], [], {"a", "b"}),
        ([NEEDS_A, A], ["a"], {"a", "b"}),
        ([A, transformation("t", invalidates=["t", "a"])], [], {"t"}),
    ],
)
def test_a_pipeline_sums_up_what_its_passes_require_and_satisfy(passes, requires, satisfies):
    built, grown = Pipeline(passes, "p"), Pipeline([])
    for each in passes:
        grown.add(each)
    assert len(grown) == len(passes)
    grown.clear()
    assert (len(grown), grown.passes) == (0, [])
    for pipeline in (built, grown):
        assert (pipeline.requires, pipeline.satisfies) == (requires, satisfies)
    outer = Pipeline([built])
    assert (outer.requires, outer.satisfies) == (requires, satisfies | {"p"})


def test_automatic_names_count_every_pipeline_but_only_unnamed_if_else_passes():
    first, _, second = Pipeline([]), Pipeline([], "named"), Pipeline([])
    assert second.name == f"pipeline-{int(first.name.removeprefix('pipeline-')) + 2}"
    first, _, second = run(*(if_else(True, name=name) for name in (None, "named", None))).execution_log
    assert second.pass_name == f"if-else-{int(first.pass_name.removeprefix('if-else-')) + 1}"


def test_lists_share_pipelines_and_python_passes_and_copy_the_rest():
    inner = Pipeline([], "inner")
    native = [ChangeSensePass(vl.Sense.Max), MaxBiasAnalysis(), BinarySpinPass(vl.Vtype.Spin, "q")]
    choice = IfElsePass([], lambda cache: True, inner, inner, "choice")
    given = [A, inner, choice, *native]
    held = Pipeline(given).passes
    assert [a is b for a, b in zip(held, given, strict=True)] == [True, True, False, False, False, False]
    assert repr(held[3:]) == repr(native)

    manager = PassManager([inner])
    manager.add(held[2])
    inner.add(analysis("late"))
    assert [len(step.components) for step in manager.run(small_model()).execution_log] == [1, 1]


def test_a_released_pass_may_use_the_pipeline_that_was_cleared():
    lengths = []
    pipeline = Pipeline([analysis("a", __del__=lambda: lengths.append(len(pipeline)))])
    pipeline.clear()
    assert lengths == [0]


def test_a_meta_analysis_sees_the_managers_own_passes_at_any_depth():
    inner = Pipeline([if_else(True, [meta_analysis("meta", lambda passes, cache: passes)])])
    seen = run(A, inner, MaxBiasAnalysis()).cache["meta"]
    assert (seen[:2], type(seen[2])) == ([A, inner], MaxBiasAnalysis)


def test_each_step_is_undone_with_what_it_produced_itself():
    products, undone = iter([1, None, 3, 4]), []

    def recorded(name):
        return transformation(
            name,
            lambda model, cache: (model, ActionType.DidTransform, next(products)),
            lambda solution, cache: undone.append((name, cache[name], cache["a"])) or solution,
        )

    step = recorded("t")
    idle = transformation("idle", lambda model, cache: (model, ActionType.DidNothing), fail)
    twice = if_else(lambda cache: cache["choice"] is None, [step], [recorded("other")])
    there_and_back(step, idle, Pipeline([step]), twice, twice, A)
    assert undone == [("other", 4, "found"), ("t", 3, "found"), ("t", None, "found"), ("t", 1, "found")]


def test_the_way_back_pairs_passes_with_steps_by_position():
    undone = []
    first, second = (
        transformation(name, backwards=lambda solution, cache, name=name: undone.append(name) or solution)
        for name in ("first", "second")
    )
    ir = run(first, A, Pipeline([first]), first)
    for passes in ([second], [second, second, second], [A, A, if_else(True, [second]), first, second]):
        PassManager(passes).backwards(sample_of(ir.model), ir)
    assert undone == ["second", "second", "first"]


def test_a_solution_that_does_not_fit_is_refused_and_stays_usable():
    manager = PassManager([BinarySpinPass(vl.Vtype.Spin, None)])
    other = vl.Model()
    other.add_variable("z")
    solution = sample_of(other)
    with pytest.raises(errors.EvaluationError):
        manager.backwards(solution, manager.run(small_model()))
    assert solution.samples.tolist() == [[1]]


def test_passes_may_use_the_callers_model_and_solution():
    model = small_model()
    solution = sample_of(model)

    def rename(*_):
        model.name += "!"
        model.set_sense(vl.Sense.Max)

    def backwards(lent, cache):
        solution.raw_energies = np.array([float(len(solution))])
        return lent

    passes = [analysis("a", rename), if_else(lambda cache: model.num_variables == 2)]
    manager = PassManager([*passes, transformation("t", backwards=backwards)])
    ir = manager.run(model)
    assert (model.name, ir.model.name, ir.model.sense) == ("small!", "small", vl.Sense.Min)
    assert manager.backwards(solution, ir).raw_energies is None
    assert solution.raw_energies.tolist() == [1]


def test_a_cycle_of_pipelines_is_a_recursion_error():
    first = Pipeline([A], "first")
    with pytest.raises(RuntimeError, match=r"^Already mutably borrowed$"):
        first.add(first)
    assert len(first) == 1

    first.add(Pipeline([first]))
    manager = PassManager([first])
    for use in (lambda: manager.run(small_model()), lambda: str(manager), lambda: repr(first)):
        with pytest.raises(RecursionError):
            use()
    first.clear()
    assert len(manager.run(small_model()).execution_log) == 1


def test_an_if_else_that_leads_to_its_own_pipeline_is_a_loop():
    undone = []
    count = transformation(
        "count",
        lambda model, cache: (model, ActionType.DidTransform, (cache["count"] or 0) + 1),
        lambda solution, cache: undone.append(cache["count"]) or solution,
    )
    loop = Pipeline([count])
    loop.add(IfElsePass([], lambda cache: cache["count"] < 5000, loop, Pipeline([])))
    there_and_back(loop)
    assert undone == list(range(5000, 0, -1))
    with pytest.raises(RecursionError):
        repr(loop)
    loop.clear()


def test_deep_nesting_needs_no_stack():
    def nested(depth):
        pipeline = Pipeline([ChangeSensePass(vl.Sense.Max)], "p")
        for level in range(depth):
            branch = IfElsePass([], lambda cache: True, pipeline, pipeline, "c")
            pipeline = Pipeline([branch if level % 2 else pipeline], "p")
        return pipeline

    def work():
        assert there_and_back(nested(9000)).obj_values.tolist() == [3]
        with pytest.raises(RecursionError):
            run(nested(200_000))
        plain = Pipeline([], "p")
        for _ in range(4000):
            plain = Pipeline([plain], "p")
        assert repr(plain).count("\n") == 4001

    on_another_thread(work)


def test_an_endless_run_can_be_interrupted():
    pipeline = Pipeline([], "p")
    for _ in range(60):
        pipeline = Pipeline([pipeline, pipeline], "p")
    manager, model = PassManager([pipeline]), small_model()
    usual = signal.signal(signal.SIGVTALRM, signal.default_int_handler)
    try:
        with pytest.raises(KeyboardInterrupt):
            signal.setitimer(signal.ITIMER_VIRTUAL, 0.02)
            manager.run(model)
    finally:
        signal.signal(signal.SIGVTALRM, usual)


def test_managers_pipelines_and_if_else_passes_belong_to_their_thread():
    manager, pipeline, choice = PassManager(), Pipeline([]), if_else(True)
    uses = [
        lambda: str(manager),
        lambda: len(pipeline),
        lambda: Pipeline([pipeline]),
        lambda: PassManager([choice]),
        lambda: run(pipeline),
    ]

    def failure(use):
        try:
            use()
        except BaseException as error:
            return type(error).__name__

    failures = on_another_thread(lambda: [failure(use) for use in uses])
    assert failures == ["PanicException"] * 4 + ["InternalPanicError"]

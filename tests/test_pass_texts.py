import re

import pytest

import velmora as vl
from passes import analysis, fail, if_else, meta_analysis, run
from velmora.transformations import (
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
)

GEAR, DRUM = "\u2699\ufe0f", "\U0001f6e2\ufe0f"
SENSE = ChangeSensePass(vl.Sense.Max)


def tree(one):
    return str(PassManager([one])).splitlines()[1:]


def test_pipelines_are_indented_by_their_depth():
    inner = Pipeline([SENSE, MaxBiasAnalysis(), Pipeline([], "empty")], "p")
    assert str(PassManager([Pipeline([inner, meta_analysis("two\nlines")], "q"), analysis("a")])).split(
        "\n"
    ) == [
        "PassManager",
        f"{DRUM} q",
        f"  {DRUM} p",
        f"    {GEAR} change-sense",
        "    🔎 max-bias",
        f"    {DRUM} empty",
        "      ",
        "  🧠 two",
        "  lines",
        "🔎 a",
    ]
    assert str(inner) == repr(inner) == "\n".join(tree(inner))


def test_an_if_else_shows_its_branches_side_by_side():
    assert tree(if_else(True)) == ["❔ choice (empty)"]
    lines = [
        f"❔ c {'─' * 24}┐",
        f"   └ ✔  then{' ' * 11}     ❌ otherwise{' ' * 7}",
        f"        ├ {GEAR} change-sense      ├ 🔎 a",
        f"        └ 🔎 漢e\u0301{' ' * 13}  ├ 🔎 b",
        f"         {' ' * 19}  └ ❔ inner (empty)",
    ]
    otherwise = [analysis("a"), analysis("b"), if_else(True, name="inner")]
    choice = if_else(True, [SENSE, analysis("漢e\u0301")], otherwise, "c")
    assert tree(choice) == lines
    assert tree(Pipeline([choice], "p")) == [f"{DRUM} p", *(f"  {line}" for line in lines)]
    assert tree(if_else(True, [], [analysis("a")], "a long name")) == [
        "❔ a long name ┐",
        "   └ ✔  then     ❌ otherwise",
        "           └ 🔎 a",
    ]


def test_a_tree_that_would_fill_the_memory_is_refused():
    choice = SENSE
    for _ in range(40):
        choice = if_else(True, [choice])
    with pytest.raises(MemoryError):
        tree(choice)


def test_the_repr_of_a_manager_shows_its_structure():
    own, meta = analysis("a", requires=["t"]), meta_analysis("m", requires=["o", "t"])
    then, otherwise = Pipeline([own]), Pipeline([meta])
    choice = IfElsePass(['"x"'], fail, then, otherwise, "c")
    manager = PassManager(
        [SENSE, MaxBiasAnalysis(), BinarySpinPass(vl.Vtype.Spin, "q"), own, meta, then, choice]
    )
    assert repr(manager) == (
        "PassManager { passes: [Transformation(ChangeSensePass { sense: Max }), Analysis(MaxBiasAnalysis), "
        'Transformation(BinarySpinPass { vtype: Spin, prefix: Some("q") }), '
        f"Analysis(Py({id(own):#x})), MetaAnalysis(Py({id(meta):#x})), Pipeline(Py({id(then):#x})), "
        'IfElse(IfElsePass { requires: ["\\"x\\"", "t", "o", "t"], '
        f"condition: PyCallback(Py({id(fail):#x})), then: Py({id(then):#x}), "
        f'otherwise: Py({id(otherwise):#x}), name: "c" }})] }}'
    )


def test_built_in_passes_and_log_elements_describe_themselves():
    spin = BinarySpinPass(prefix=None, vtype=vl.Vtype.Spin)
    assert [repr(each) for each in (SENSE, MaxBiasAnalysis(), spin, BinarySpinPass(vl.Vtype.Real, "\n"))] == [
        'ChangeSensePass(sense=Max, name="change-sense")',
        'MaxBiasAnalysis(name="max-bias")',
        'BinarySpinPass(vtype=Spin, prefix=None, name="binary-spin")',
        'BinarySpinPass(vtype=Real, prefix=Some("\\n"), name="binary-spin")',
    ]
    assert (spin.name, spin.vtype, spin.prefix) == ("binary-spin", vl.Vtype.Spin, None)
    assert (SENSE.sense, SENSE.requires, SENSE.invalidates) == (vl.Sense.Max, [], [])
    assert not hasattr(MaxBiasAnalysis(), "invalidates")
    assert [repr(step) for step in run(analysis('"a"'), Pipeline([SENSE] * 3, "p")).execution_log] == [
        'Log(""a"", action=DidAnalysis, components=None)',
        'Log("p", action=DidPipeline, components=Some(3))',
    ]


def test_the_cache_aligns_its_keys_and_passes_on_a_failing_repr():
    cache = run(
        MaxBiasAnalysis(), BinarySpinPass(vl.Vtype.Spin, None), if_else(True), analysis("größenordnung")
    ).cache
    assert repr(cache).splitlines() == [
        "        max-bias: MaxBias(val=3.0)",
        '     binary-spin: BinarySpinInfo(map={"a": "s_a", "b": "s_b"}, old_vtype=Binary, new_vtype=Spin)',
        "          choice: IfElseInfo(fulfilled_condition=true)",
        "   größenordnung: 'found'",
    ]
    assert re.fullmatch(" k{70000}: 'found'", repr(run(analysis("k" * 70_000)).cache))
    unprintable = type("Unprintable", (), {"__repr__": fail})()
    with pytest.raises(ValueError, match="bad"):
        repr(run(analysis("a", lambda *_: unprintable)).cache)

"""The README, the guide and the examples run as written and print what they say."""

import builtins
import doctest
import inspect
import re
import subprocess
import sys
from pathlib import Path

import pytest

import velmora as vl

ROOT = Path(__file__).parent.parent
GUIDE = ROOT / "docs" / "guide.md"


def test_readme_examples():
    failed, attempted = doctest.testfile(str(ROOT / "README.md"), module_relative=False)
    assert attempted > 0
    assert failed == 0


def guide_sections():
    """Each heading of the guide that has code under it, with the line and text of each ```python block."""
    text = GUIDE.read_text()
    sections: list[tuple[str, list[tuple[int, str]]]] = []
    pattern = re.compile(
        r"^#{2,3} (?P<heading>[^\n]+)$|^```python\n(?P<code>.*?)^```$", re.MULTILINE | re.DOTALL
    )
    for match in pattern.finditer(text):
        if match["heading"]:
            sections.append((match["heading"], []))
        else:
            sections[-1][1].append((text.count("\n", 0, match.start("code")), match["code"]))
    return [(heading, blocks) for heading, blocks in sections if blocks]


SECTIONS = guide_sections()


def run_section(blocks, namespace, heading):
    """Runs the blocks in `namespace`, as doctests where they have a prompt; reports the first failure."""
    for line, code in blocks:
        if not code.lstrip().startswith(">>>"):
            exec(compile("\n" * line + code, str(GUIDE), "exec"), namespace)
            continue
        test = doctest.DocTestParser().get_doctest(code, namespace, heading, str(GUIDE), line)
        report: list[str] = []
        runner = doctest.DocTestRunner(verbose=False)
        runner.run(test, out=report.append, clear_globs=False)
        namespace.update(test.globs)
        assert runner.tries > 0
        if runner.failures:
            return "".join(report)
    return ""


# The sections build on one another, so each case first runs those before it.
@pytest.mark.parametrize("index", range(len(SECTIONS)), ids=[heading for heading, _ in SECTIONS])
def test_guide_section(index):
    namespace = {"__name__": "guide"}
    for heading, blocks in SECTIONS[:index]:
        if run_section(blocks, namespace, heading):
            pytest.skip(f"the section {heading!r} fails")
    heading, blocks = SECTIONS[index]
    report = run_section(blocks, namespace, heading)
    if report:
        pytest.fail(report, pytrace=False)


def named_errors(doc):
    """The errors that a docstring names under its Raises heading."""
    sections = re.findall(r"^Raises\n-+\n(.*?)(?:\n\n|\Z)", doc or "", re.MULTILINE | re.DOTALL)
    return [error for section in sections for error in re.findall(r"^(\w+)$", section, re.MULTILINE)]


def documented_errors():
    """(where, error) for each error that a docstring of the module names."""
    found = []
    for module in (vl._core, vl.translator, vl.transformations, vl.utils):
        for name in module.__all__:
            owner = getattr(module, name)
            members = [(key, getattr(owner, key)) for key in vars(owner)] if inspect.isclass(owner) else []
            for where, member in [(name, owner), *((f"{name}.{key}", value) for key, value in members)]:
                doc = getattr(member, "__doc__", None)
                found += [(where, error) for error in named_errors(doc if isinstance(doc, str) else "")]
    return found


def test_docstrings_name_errors_that_exist():
    errors = set(vl.errors.__all__) | {"CompressionError"}
    documented = documented_errors()
    assert len(documented) > 50
    assert [
        (where, error)
        for where, error in documented
        if error not in errors and not isinstance(getattr(builtins, error, None), type)
    ] == []


PAIR = vl.Model("pair")
PAIR.add_variable("a")
PAIR.add_variable("b")
NOT_ZSTD = b"\x12\x05\x08\x01\x12\x01x"  # a blob marked compressed whose data is no zstd frame


@pytest.mark.parametrize(
    ("method", "arguments", "error"),
    [
        (vl.Solution.from_dict, ({"a": 1}, None, PAIR), "SampleIncorrectLengthError"),
        (vl.Solution.from_dicts, ([{"a": 1}], None, PAIR), "SampleIncorrectLengthError"),
        (vl.Solution.from_dict, ({"a": 256, "b": 0}, None, PAIR), "SampleIncompatibleVtypeError"),
        (vl.Solution.from_dicts, ([{"a": -1, "b": 0}], None, PAIR), "SampleIncompatibleVtypeError"),
        (vl.Environment.decode, (NOT_ZSTD,), "OSError"),
        (vl.Expression.decode, (NOT_ZSTD, PAIR.environment), "OSError"),
        (vl.ConstraintCollection.decode, (NOT_ZSTD, PAIR.environment), "OSError"),
        (vl.Model.decode, (NOT_ZSTD,), "OSError"),
        (vl.Solution.decode, (NOT_ZSTD,), "OSError"),
    ],
)
def test_a_documented_failure_raises_the_error_that_its_docstring_names(method, arguments, error):
    with pytest.raises(Exception) as raised:
        method(*arguments)
    assert (type(raised.value).__name__, error in named_errors(method.__doc__)) == (error, True)


@pytest.mark.parametrize(
    ("example", "last_line"),
    [
        ("knapsack.py", "Pack tent, rope, lamp, food: value 28, feasible: True"),
        ("pipeline.py", "Best of the original model: {'a': 0, 'b': 0, 'c': 1}, objective 3"),
        ("depot.py", "Send van and trailer with 12 crates: cost 123"),
    ],
)
def test_example(example, last_line):
    run = subprocess.run(
        [sys.executable, str(ROOT / "examples" / example)], capture_output=True, text=True, check=True
    )
    assert run.stdout.splitlines()[-1] == last_line

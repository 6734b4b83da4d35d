"""The README, the guide and the examples run as written and print what they say."""

import doctest
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = Path(__file__).parent.parent


@pytest.mark.parametrize("document", ["README.md", "docs/guide.md"])
def test_document_examples(document):
    failed, attempted = doctest.testfile(str(ROOT / document), module_relative=False)
    assert attempted > 0
    assert failed == 0


@pytest.mark.parametrize(
    ("example", "last_line"),
    [
        ("knapsack.py", "Pack tent, rope, lamp, food: value 28, feasible: True"),
        ("pipeline.py", "Best of the original model: {'a': 0, 'b': 0, 'c': 1}, objective 3"),
    ],
)
def test_example(example, last_line):
    run = subprocess.run(
        [sys.executable, str(ROOT / "examples" / example)], capture_output=True, text=True, check=True
    )
    assert run.stdout.splitlines()[-1] == last_line

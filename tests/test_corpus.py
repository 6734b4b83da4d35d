"""The cross-interpreter corpus runs in the ordinary suite too, and gives one transcript every time."""

from interpreters import corpus


def test_the_corpus_gives_the_same_transcript_twice():
    first, second = corpus.transcript(), corpus.transcript()
    assert first == second
    lines = first.splitlines()
    assert len(lines) > 5000
    # Every kind of program ran, and failed calls were answered by errors rather than by a crash.
    for header in (
        "# fixed",
        "# numbers",
        "# model 119",
        "# passes 59",
        "# expression 119",
        "# solution 39",
        "# lp file ",
        "# bad calls",
        "# large 2",
    ):
        assert any(line.startswith(header) for line in lines), header
    assert (
        "divide -> TypeError: unsupported operand type(s) for /: 'velmora._core.Variable' and 'int'" in lines
    )

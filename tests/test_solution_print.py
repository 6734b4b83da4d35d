"""Solutions as text tables."""

import math
from itertools import product

import numpy as np
import pytest

from velmora import Sense, Solution, Timer, Vtype

T, F = True, False
NAN, INF = math.nan, math.inf
COLUMNS_OF = {"Binary": "binary_cols", "Spin": "spin_cols", "Integer": "int_cols", "Real": "real_cols"}


def build(variables, **fields):
    """`variables` maps each name to the name of its type and its values."""
    for vtype, values in variables.values():
        fields.setdefault(COLUMNS_OF[vtype], []).append(values)
    vtypes = [getattr(Vtype, vtype) for vtype, _ in variables.values()]
    return Solution._build(vtypes, list(variables), **fields)


def evaluated(**changes):
    fields = {
        "feasible": [T, F, T],
        "obj_values": [1.5, 0.5, -2.25],
        "raw_energies": [3.0, 2.0, 1.0],
        "counts": [1, 2, 1],
    }
    variables = {"x": ("Binary", [1, 0, 1]), "y": ("Spin", [-1, 1, 1]), "z": ("Real", [0.25, 10.0, 3.14159])}
    return build(variables, **fields | changes)


def without_variables():
    solution = build({"x": ("Binary", [0, 1])})
    solution.remove_var("x")
    return solution


def table(solution, **options):
    return solution.print(**options).partition("\n\nTotal samples")[0].split("\n")


def test_str_is_the_column_layout_with_the_totals():
    assert str(evaluated()) == evaluated().print()
    assert str(evaluated()).split("\n") == [
        "x  y     z │ feas raw   obj count",
        "1  1 3.142 │    t 1.0 -2.25     1",
        "1 -1  0.25 │    t 3.0   1.5     1",
        "0  1  10.0 │    f 2.0   0.5     2",
        "",
        "Total samples: 3",
        "Total variables: 3",
    ]


@pytest.mark.parametrize("layout", ["column", "row"])
def test_the_footer_gives_the_timing(layout):
    timing = Timer.start().stop()
    total = np.format_float_positional(timing.total_seconds, trim="-")
    footer = f"\n\nTotal samples: 3\nTotal variables: 3\n\nTiming:\nTotal: {total}s"
    assert evaluated(timing=timing).print(layout).endswith(footer)
    timing.qpu = 1e-7
    assert evaluated(timing=timing).print(layout).endswith(footer + "\nQPU: 0.0000001s")


@pytest.mark.parametrize(
    ("show_metadata", "length", "header", "line"),
    [
        ("after", 33, "x  y     z │ feas raw   obj count", "1  1 3.142 │    t 1.0 -2.25     1"),
        ("after", 31, "x  y     │ feas raw   obj count", "1  1 ... │    t 1.0 -2.25     1"),
        ("after", 30, "x     │ feas raw   obj count", "1 ... │    t 1.0 -2.25     1"),
        ("after", 26, "    │ feas raw   obj count", "... │    t 1.0 -2.25     1"),
        ("after", 5, "    │ feas raw   obj count", "... │    t 1.0 -2.25     1"),
        ("before", 33, "feas raw   obj count │ x  y     z", "   t 1.0 -2.25     1 │ 1  1 3.142"),
        ("before", 32, "feas raw   obj count │ x  y    ", "   t 1.0 -2.25     1 │ 1  1 ..."),
        ("hide", 11, "x  y     z", "1  1 3.142"),
        ("hide", 10, "x  y    ", "1  1 ..."),
    ],
)
def test_columns_that_do_not_fit_become_dots(show_metadata, length, header, line):
    options = {"show_metadata": show_metadata, "max_line_length": length, "max_lines": 1}
    assert table(evaluated(), **options) == [header, line, "..."]


def test_names_are_cut_by_characters_to_the_width_of_their_column():
    solution = build({"größenmaß": ("Binary", [2, 0]), "temperature": ("Integer", [123456, -7])})
    solution.add_var("ß", [0, 1], Vtype.Spin)
    assert table(solution, show_metadata="hide") == [
        "größe temperatu  ß",
        "    1 1.23456e5 -1",
        "    0        -7  1",
    ]
    assert table(solution, layout="row", max_var_name_length=4, max_column_length=2) == [
        "größ         1  0",
        "temp 1.23456e5 -7",
        "   ß        -1  1",
        "─────────────────",
        "feas         ?  ?",
        " raw         ?  ?",
        "obje         ?  ?",
        "coun         1  1",
    ]


def test_tables_without_samples_or_variables():
    empty = build({"x": ("Binary", []), "temperature": ("Real", []), "r": ("Real", [])})
    assert table(empty) == ["x tempe    r │ feas raw obj count"]
    assert table(empty, layout="row", max_lines=1)[:4] == [" " * 9 + "x", "...", "─" * 10, "  feasible"]
    bare = without_variables()
    assert table(bare)[:2] == ["│ feas raw obj count", " │    ?   ?   ?     1"]
    assert table(bare, show_metadata="before")[:2] == ["feas raw obj count │", "   ?   ?   ?     1 │ "]
    assert table(bare, layout="row")[:3] == ["", "─" * 14, "  feasible ? ?"]


def test_the_row_layout_puts_the_metadata_beyond_a_rule():
    variables = ["         x     1     1     0", "         y     1    -1     1", "..."]
    metadata = [
        "  feasible     t     t     f",
        "raw energy   1.0   3.0   2.0",
        " objective -2.25   1.5   0.5",
        "     count     1     1     2",
    ]
    options = {"layout": "row", "max_lines": 2}
    assert table(evaluated(), **options) == [*variables, "─" * 28, *metadata]
    assert table(evaluated(), **options, show_metadata="before") == [*metadata, "─" * 28, *variables]
    assert table(evaluated(), **options, show_metadata="hide") == [line.lstrip() for line in variables]


@pytest.mark.parametrize(
    ("length", "line"),
    [
        (32, "         x     1     1     0"),
        (31, "         x     1     1 ..."),
        (20, "         x     1 ..."),
        (19, "         x ..."),
        (5, "         x ..."),
    ],
)
def test_rows_keep_room_for_the_dots(length, line):
    lines = table(evaluated(), layout="row", max_line_length=length)
    assert (lines[0], lines[3]) == (line, "─" * len(line))
    assert {len(each) for each in lines} == {len(line)}


def test_a_row_rounds_to_the_width_that_earlier_rows_left():
    reals = ("Real", [math.pi, math.pi])
    solution = build({"a": reals, "b": ("Integer", [123456, 1]), "c": reals, "d": ("Integer", [654321, 1])})
    assert table(solution, layout="row", show_metadata="hide") == [
        "a     3.142 3.142",
        "b 1.23456e5     1",
        "c 3.1415927 3.142",
        "d    654321     1",
    ]


@pytest.mark.parametrize(
    ("vtype", "width", "cells"),
    [
        ("Integer", 5, {12345: "12345", -1234: "-1234", -12345: "-1.2345e4", 100000: "  1e5"}),
        ("Integer", 1, {0: "0", -1: "-1e0", -1200000: "-1.2e6", -(2**63): "-9.223372036854775808e18"}),
        ("Real", 5, {1.0: "1.0", 100.0: "100.0", -0.3: "-0.3", 1e-7: "0.0", -0.0: "-0.0", 0.0625: "0.062"}),
        ("Real", 5, {999.5: "1.0e3", 1250.0: "1.2e3", -1234.5: "-1.2e3", 99999.5: "1.0e5", 1e308: "1.0e308"}),
        ("Real", 5, {NAN: "  NaN", INF: "  inf", -INF: " -inf"}),
        ("Real", 4, {9.5: " 9.5", 123.0: " 1e2"}),
        ("Real", 1, {0.26: "0.3", 26.0: "3e1", -0.26: "-3e-1"}),
        ("Real", 2**64 - 1, {2**-20: "0.00000095367431640625", 1e23: "99999999999999991611392.0"}),
    ],
)
def test_number_cells(vtype, width, cells):
    for value, cell in cells.items():
        solution = build({"v": (vtype, [value])})
        line = table(solution, max_column_length=width, show_metadata="hide")[1]
        assert line == cell.rjust(4 if vtype == "Real" else 2)


@pytest.mark.parametrize(
    ("fields", "order"),
    [
        ({}, [0, 1, 2, 3]),
        ({"counts": [1, 2**64 - 1, 0, 1]}, [1, 0, 3, 2]),
        ({"obj_values": [3, -1, 2, -5], "raw_energies": [0, 1, 2, 3]}, [3, 1, 2, 0]),
        ({"obj_values": [3, -1, 2, -5], "sense": Sense.Max}, [0, 2, 1, 3]),
        ({"feasible": [F, T, T, T], "obj_values": [0, 5, 5, 6], "counts": [9, 1, 4, 9]}, [2, 1, 3, 0]),
        (
            {"obj_values": [0.0, -0.0, 0.0, -0.0], "raw_energies": [1, 2, 4, 3], "sense": Sense.Max},
            [2, 3, 1, 0],
        ),
        ({"obj_values": [-NAN, INF, NAN, 1], "counts": [1, 1, 2, 1]}, [3, 1, 2, 0]),
        ({"raw_energies": [NAN, -INF, -NAN, 1], "sense": Sense.Max}, [3, 1, 0, 2]),
        ({"obj_values": [INF, 1], "counts": [1, 1, 2, 3]}, [1, 0, 3, 2]),
        ({"feasible": [F, T], "obj_values": [4, 3, 2, 1]}, [1, 0, 3, 2]),
    ],
)
def test_the_best_samples_come_first(fields, order):
    solution = build({"i": ("Integer", [0, 1, 2, 3])}, **fields)
    assert table(solution, layout="row", show_metadata="hide")[0].split()[1:] == list(map(str, order))
    best_two = table(solution, max_lines=2, show_metadata="hide")[1:3]
    assert list(map(int, best_two)) == order[:2]


def test_entries_that_a_short_list_lacks_are_question_marks():
    solution = evaluated(feasible=[F], raw_energies=[])
    solution.obj_values = np.array([7.0, 8.0])
    assert [line.partition("│")[2] for line in table(solution)[1:]] == [
        "    f   ? 7.0     1",
        "    ?   ? 8.0     2",
        "    ?   ?   ?     1",
    ]
    rows = [line.split()[-3:] for line in table(solution, layout="row")[4:]]
    assert rows == [["f", "?", "?"], ["?", "?", "?"], ["7.0", "8.0", "?"], ["1", "2", "1"]]


@pytest.mark.parametrize("layout", ["column", "row"])
def test_every_accepted_option_gives_a_table(layout):
    huge = 2**64 - 1
    limits = [(5, 6, 15, huge), (1, 2, 3, 4, 65_536, huge), (1, huge), (1, huge), ("before", "after", "hide")]
    for solution in (evaluated(obj_values=[NAN, -1e308]), without_variables(), Solution._build([])):
        for options in product(*limits):
            assert f"\n\nTotal samples: {len(solution)}\n" in solution.print(layout, *options)


@pytest.mark.parametrize(
    ("options", "message"),
    [
        ({"layout": "Column", "max_lines": -1}, "Invalid spec 'Column'. Expected one of 'row', 'column'."),
        (
            {"show_metadata": "", "max_lines": 0},
            "Invalid spec ''. Expected one of 'before', 'after', 'hide'.",
        ),
        ({"max_line_length": 4, "max_lines": -3}, "Expected a non-negative number, received: -3"),
        (
            {"max_line_length": 4, "max_column_length": 0},
            "`max_line_length needs` to be at least 5; actual value: 4",
        ),
        ({"max_column_length": 0}, "`max_column_length` needs to be at least 1; actual value: 0"),
        ({"max_lines": 0}, "`max_lines` needs to be at least 1; actual value: 0"),
        ({"max_var_name_length": 0}, "`max_var_name_length` needs to be at least 1; actual value: 0"),
    ],
)
def test_the_first_bad_option_is_reported(options, message):
    with pytest.raises(ValueError) as error:
        evaluated().print(**options)
    assert str(error.value) == message


@pytest.mark.parametrize(("name", "value"), [("layout", None), ("max_lines", None), ("max_lines", 2.0)])
def test_an_option_of_the_wrong_type_is_named(name, value):
    with pytest.raises(TypeError, match=f"^argument '{name}': "):
        evaluated().print(**{name: value})

import os
from math import inf

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from lp_contents import columns, contents, rows, terms
from velmora import Sense, errors
from velmora.translator import LpTranslator

read = LpTranslator.to_zu
OWN = "\\ Model m\n\\ Problem name: m\n\n"


def refusal(text):
    with pytest.raises(errors.TranslationError) as caught:
        read(text)
    prefix, _, message = str(caught.value).partition(": ")
    assert prefix == "error encountered during translation"
    return message


def test_whole_file():
    model = read(
        "ignored\r\n\\ Problem name: plan\r\nMAXIMIZE\r\n obj: t + 2 b\r\n - k + 7\r\nsubject to\r\n"
        " cap: u + k + 2 <= 5\r\n d : t - r = -1.5\r\nBOUNDS\r\n 1 <= r <= 2\r\n k <= 9\r\n"
        "Generals\r\n k\r\nBinaries\r\n b a\r\nEnd\r\n? ignored"
    )
    assert (model.name, model.sense) == ("plan", Sense.Max)
    assert terms(model.objective) == {"t": 1, "b": 2, "k": -1, "": 7}
    assert rows(model) == {"cap": ({"u": 1, "k": 1}, "<=", 3), "d ": ({"t": 1, "r": -1}, "=", -1.5)}
    assert list(columns(model).items()) == [
        *[("b", ("B", 0, 1)), ("a", ("B", 0, 1)), ("k", ("I", 0, 9))],
        *[("r", ("R", 1, 2)), ("t", ("R", 0, inf)), ("u", ("R", 0, inf))],
    ]


def test_environment_is_private(env):
    read("Min\n x")
    assert env.num_variables == 0


@pytest.mark.parametrize(
    ("text", "expected"),
    [
        ("", {}),
        ("obj:", {}),
        ("x + + y - - z", {"x": 1, "y": 1, "z": 1}),
        ("2 3 - .5x - 5.y - 2 x", {"": 6, "x": -2.5, "y": -5}),
        ("1 - 2 x - y - 3", {"": -2, "x": -2, "y": -1}),
        ("-x * y + 3 (x + y) - (x)(z) + x (y) 2", {"x*y": 1, "x": 3, "y": 3, "x*z": -1}),
        ("(x + 1)(x - 1) + (x + 2) y + x (y + 1)", {"x*x": 1, "": -1, "x*y": 2, "y": 2, "x": 1}),
        ("2 x 3 y", {"x*y": 6}),
        ("x ^ 1 + 2 y^2 + z ^ 3", {"x": 1, "y*y": 2, "z*z*z": 1}),
        ("b ^ 3 + 2 b * b\nBinary b", {"b": 3}),
        ("[ - x ^2 ] - y ^ 2", {"x*x": -1, "y*y": -1}),
        ("[ 2 x * y + x^2 ] / 2 + [z z]/2.0 + [ x * z", {"x*y": 1, "x*x": 0.5, "z*z": 0.5, "x*z": 1}),
        ("1e-05 x + 2E+2y + 3e1", {"x": 1e-5, "y": 200, "": 30}),
        ("2ex + 3e + e1 + 1e-999 y", {"ex": 2, "e": 3, "e1": 1}),
        ("x_1,2\t+\ty \\ + z", {"x_1,2": 1, "y": 1}),
        ("2 x\ny\n  \\ note\n+ 1\n2", {"x*y": 2, "": 2}),
    ],
)
def test_expressions(text, expected):
    assert terms(read(f"Minimize\n {text}").objective) == expected


def test_names_keep_their_first_slot_in_any_order_of_meeting():
    # Known names out of slot order and in it, names repeated in one text, new names among known ones.
    model = read(
        "Min\n 2 b + a + n + b + 3 ab + n\nst\n c0: ab + a + o + n + b <= 9\n c1: o + p + a - o <= 1\n"
        " c2: a + b + c + n + ab + o + p <= 2\nBinaries\n a b c\nEnd"
    )
    assert list(columns(model)) == ["a", "b", "c", "n", "ab", "o", "p"]
    assert terms(model.objective) == {"a": 1, "b": 3, "n": 2, "ab": 3}
    assert rows(model) == {
        "c0": ({"a": 1, "b": 1, "n": 1, "ab": 1, "o": 1}, "<=", 9),
        "c1": ({"a": 1, "p": 1}, "<=", 1),
        "c2": ({name: 1 for name in ["a", "b", "c", "n", "ab", "o", "p"]}, "<=", 2),
    }


def test_zero_coefficient_creates_the_variable_but_does_not_use_it():
    model = read("Min\n x + 0 y")
    assert list(columns(model)) == ["x", "y"]
    assert model.num_variables == 1


@pytest.mark.parametrize(
    ("text", "message"),
    [
        ("+", "empty expression"),
        ("( )", "empty expression"),
        ("-", "unary minus: missing operand"),
        ("x +", "operator Add: missing left operand"),
        ("*", "operator Mul: missing right operand"),
        ("x + (y", "unmatched '('"),
        ("x)", "unmatched ')'"),
        ("[ [ x ] ]", "unmatched ')'"),
        ("x) + _y", "Unexpected character: _"),
        ("x ≤ 1", "Unexpected character: ≤"),
        ("x[1]", "Unexpected character: ["),
        ("x(1)", "Unexpected character: ("),
        ("x.1", "Unexpected character: ."),
        ("[ x * y ] / 3", "Unexpected character: /"),
        ("[ x * y ] / 20", "Unexpected character: /"),
        ("1.2.3", "invalid number: 1.2.3"),
        ("2 ^ 3", "Pow is only supported for Variable ^ Number"),
        ("x ^ y", "Pow is only supported for Variable ^ Number"),
        ("x ^ 2 ^ 2", "Pow is only supported for Variable ^ Number"),
        ("x ^ 2.5", "an exponent must be a whole number from 1 to 1000, is 2.5"),
        ("x ^ 0", "an exponent must be a whole number from 1 to 1000, is 0"),
        ("x ^ 1e12", "an exponent must be a whole number from 1 to 1000, is 1000000000000"),
        ("1e999 x", "a coefficient is not finite"),
        ("1e200 x * 1e200", "a coefficient is not finite"),
        ("2 x + 3 end", "variable name is a keyword of the LP format: end"),
    ],
)
def test_malformed_expressions(text, message):
    assert refusal(f"Minimize\n {text}") == message


def test_long_input_is_read_and_explosive_input_refused():
    count = 200_000
    assert terms(read("Min\n" + " + x" * count).objective) == {"x": count}
    assert terms(read("Min\n" + " -" * count + " x").objective) == {"x": 1}
    assert terms(read("Min\n" + "(" * 1000 + "x" + ")" * 1000).objective) == {"x": 1}
    assert refusal("Min\n" + "(" * count + "x" + ")" * count) == "more than 1000 nested parentheses"
    assert refusal("Min\n" + "[" * count) == "more than 1000 nested parentheses"
    long_sum = "(" + " + ".join(f"x{i}" for i in range(10_000)) + ")"
    for text in [
        "".join(f"(a{i} + b{i})" for i in range(40)),
        "x " * count,
        long_sum + " 1" * count,
        "- " * count + long_sum,
    ]:
        assert refusal("Min\n" + text) == "expression expands to too many terms"


def long_objective(count):
    """Terms of every kind, many more than a part of the tree that is converted while the rest is parsed."""
    return "".join(
        f" + 2 x{i % 7} + 3 n{i} - 0.5 n{i // 2} + [ x{i % 5} * n{i} ] / 2 - n{i} ^ 2" for i in range(count)
    )


def test_a_long_objective_keeps_its_terms_and_the_order_of_its_names():
    count = 3000
    expected = {}
    for i in range(count):
        for name, coefficient in [(f"x{i % 7}", 2.0), (f"n{i}", 3.0), (f"n{i // 2}", -0.5)]:
            expected[name] = expected.get(name, 0.0) + coefficient
        expected["*".join(sorted([f"x{i % 5}", f"n{i}"]))] = 0.5
        expected[f"n{i}*n{i}"] = -1.0
    model = read("Min\n" + long_objective(count))
    assert terms(model.objective) == expected
    assert [x.name for x in model.variables()][:5] == ["x0", "n0", "x1", "n1", "x2"]


@pytest.mark.parametrize(
    ("early", "late", "message"),
    [
        ("+ 2 end", "", "variable name is a keyword of the LP format: end"),
        ("+ 2 end", "+ (y", "unmatched '('"),
        ("+ x ^ 0.5", "", "an exponent must be a whole number from 1 to 1000, is 0.5"),
        ("+ x ^ 0.5", "+ * y", "operator Add: missing left operand"),
        ("+ 1e999 x", "+ _y", "Unexpected character: _"),
        ("", "+ 1e999 x", "a coefficient is not finite"),
    ],
)
def test_the_faults_of_a_long_objective_s_text_come_before_those_of_its_terms(early, late, message):
    assert refusal(f"Min\n {early}{long_objective(3000)} {late}") == message


@pytest.mark.parametrize(
    ("objective", "constraints", "bounds", "binary", "general", "sense"),
    [
        ("Minimum", "Such That", "Bound", "Bin", "Gen", Sense.Min),
        ("minimise", "s.t.", "bounds", "binary", "Integer", Sense.Min),
        ("Maximise:", "Subject To:", "Bounds", "Binaries :", "integers", Sense.Max),
        ("  max", "\tsubject \t to ", " Bounds \\ note.", " BIN", " general", Sense.Max),
        ("Maximum", "st.", "Bounds", "Binary", "Generals", Sense.Max),
    ],
)
@pytest.mark.parametrize("gap", ["\n", " "])
def test_headers(objective, constraints, bounds, binary, general, sense, gap):
    sections = {objective: "x", constraints: "c: x + b >= 1", bounds: "x <= 4", binary: "b", general: "x"}
    model = read(
        "".join(f"{key}{gap if key[-1].isalpha() else chr(10)}{text}\n" for key, text in sections.items())
    )
    expected_rows = [("c", ({"x": 1, "b": 1}, ">=", 1))]
    assert contents(model) == (
        "unnamed",
        sense,
        {"x": 1},
        expected_rows,
        {"b": ("B", 0, 1), "x": ("I", 0, 4)},
    )


def test_names_that_begin_like_keywords_and_repeated_sections():
    labels = ["start", "st", "end", "max-flow", "bounds ", "bin_cap"]
    text = "Min\nminutes\nst\n" + "".join(f"{label}: bin_1 <= 1\n" for label in labels)
    model = read(text + "Binary\nbin_1\nendx y\nSubject To\nlast: y >= 0\nBinary\ngenre\nsemi\nSOS\nend")
    assert list(rows(model)) == [*labels, "last"]
    assert list(columns(model)) == ["bin_1", "endx", "y", "genre", "minutes"]


@pytest.mark.parametrize("label", ["end:", "Bounds :", "st:", "max:", "semi:"])
def test_a_keyword_with_a_lone_colon_is_a_label_where_one_may_stand(label):
    model = read(f"Min\n{label}\n x + y\nst\n c: x + y >= 4\n{label}\n x <= 3\nBounds\n y <= 2\nEnd")
    assert terms(model.objective) == {"x": 1, "y": 1}
    assert rows(model) == {"c": ({"x": 1, "y": 1}, ">=", 4), label[:-1]: ({"x": 1}, "<=", 3)}
    assert columns(model) == {"x": ("R", 0, inf), "y": ("R", 0, 2)}


def test_constraints_over_several_lines_and_without_labels():
    model = read(
        "Min\nst\n x + y\n <= 4\n - x >=\n -\n 3\n c2: <= 1e3\n y = 2\n e:\n x\n + y <= inf\n z >= 0"
    )
    assert list(rows(model).items()) == [
        ("c0", ({"x": 1, "y": 1}, "<=", 4)),
        ("c1", ({"x": -1}, ">=", -3)),
        ("c2", ({}, "<=", 1000)),
        ("c3", ({"y": 1}, "=", 2)),
        ("e", ({"x": 1, "y": 1}, "<=", inf)),
        ("c5", ({"z": 1}, ">=", 0)),
    ]
    assert list(rows(read("Min\nst\n x <= 1\n y <= 1\n c1: z <= 1"))) == ["c0", "c2", "c1"]


def rows_of(count, start=0):
    """Constraints whose names, some new, come again in later ones."""
    return "".join(f" c{i}: 2 x{i % 7} + 3 n{i} - 0.5 n{i // 2} <= {i}\n" for i in range(start, count))


def test_thousands_of_constraints_keep_their_terms_and_the_order_of_their_names():
    model = read("Min\n x\nst\n" + rows_of(3000))
    expected = {}
    for i in range(3000):
        row = {f"x{i % 7}": 2.0, f"n{i}": 3.0}
        row[f"n{i // 2}"] = row.get(f"n{i // 2}", 0.0) - 0.5
        expected[f"c{i}"] = (row, "<=", i)
    assert rows(model) == expected
    names = [x.name for x in model.variables()]
    assert names[:6] == ["x", "x0", "n0", "x1", "n1", "x2"] and len(names) == 3008


@pytest.mark.parametrize(
    ("middle", "message"),
    [
        (" e: 1e400 x + y <= 1\n f: x + * y <= 1", "a coefficient is not finite"),
        (" e: x + * y <= 1\n f: (x <= 1", "operator Add: missing left operand"),
        (" e: x <= abc\n f: (x <= 1", "cannot convert rhs to f64: abc"),
        (" e: x <= 1\n c5: y <= 1\n f: (x <= 1", "duplicate constraint name used: c5"),
        (" e: x ^ 0.5 <= 1\n f: x + * y <= 1", "an exponent must be a whole number from 1 to 1000, is 0.5"),
        (" e: x < 1\n f: (x <= 1", "malformed constraint: e"),
    ],
)
def test_among_thousands_of_constraints_the_first_fault_is_reported(middle, message):
    assert refusal("Min\n x\nst\n" + rows_of(2500) + middle + "\n" + rows_of(3000, 2500)) == message


@pytest.mark.parametrize(
    ("lines", "expected"),
    [
        ("x <= 10", ("R", 0, 10)),
        ("x<=5", ("R", 0, 5)),
        ("2 <= x", ("R", 2, inf)),
        ("x = 5", ("R", 5, 5)),
        ("x Free", ("R", -inf, inf)),
        ("-1e1<=x<=+3", ("R", -10, 3)),
        ("3 >= x >= - 1", ("R", -1, 3)),
        ("x >= 1\n x <= 4", ("R", 1, 4)),
        ("x free\n x <= 4", ("R", -inf, 4)),
        ("x <= 4\n x >= -infinity", ("R", -inf, 4)),
        ("x >= inf", ("R", inf, inf)),
        ("x <= 4\nGeneral x", ("I", 0, 4)),
        ("x <= 1\nBinary x", ("B", 0, 1)),
        ("-1 <= x <= 5\nBinary x", ("B", 0, 1)),
        ("x = 0\nBinary x", ("I", 0, 0)),
        ("x >= 1\nBinary x", ("I", 1, 1)),
        ("x >= -1\nBinary\n x\nBounds\n x <= 5", ("I", 0, 5)),
        ("x <= 9\nBinary\n x\nBounds\n x >= -1", ("I", -1, 1)),
        ("Binary\n x\nBounds\n x free", ("I", -inf, 1)),
        ("Binary\n x\nBounds\n x <= inf", ("B", 0, 1)),
        ("x >= -1\nBinary\n x\nBounds\n x <= 1", ("B", 0, 1)),
    ],
)
def test_bounds(lines, expected):
    assert columns(read(f"Min\nBounds\n {lines}")) == {"x": expected}


def test_each_binary_takes_the_bounds_lines_on_either_side_of_its_declaration():
    text = "Min\n a\nBounds\n a >= -2\nBinary\n a b\nBounds\n b <= 3\n c <= 7\n a <= 4\n"
    text += "Binary\n c d\nBounds\n d >= -1"
    assert columns(read(text)) == {
        "a": ("I", 0, 4),
        "b": ("I", 0, 3),
        "c": ("B", 0, 1),
        "d": ("I", -1, 1),
    }


def test_free_and_infinite_bounds_are_unbounded():
    model = read("Min\nBounds\n freezer free\n -inf <= x_free <= infinity")
    assert [str(x) for x in model.variables()] == ["freezer: Real", "x_free: Real"]


@pytest.mark.parametrize(
    "line",
    ["x", "x y", "x free y", "x < 5", "x >= abc", "x <= nan", "1 <= x >= 0", "1 <= x <= 2 <= 3", "x <="],
)
def test_malformed_bounds(line):
    assert refusal(f"Min\nBounds\n {line}") == f"malformed bound: {line}"


def test_stored_files_keep_their_meaning():
    body = "Minimize\n 1 max\nSubject To\n end of day: 1 x <= 1\nBounds\n max <= 7\n x >= 1\n x <= 4\nEnd\n"
    model = read(OWN + body)
    assert columns(model) == {"max": ("R", -inf, 7), "x": ("R", 1, 4)}
    assert list(rows(model)) == ["end of day"]
    assert columns(read("\\ Model m\nMin\nBounds\n x <= 7")) == {"x": ("R", 0, 7)}


@pytest.mark.parametrize(
    "header", ["Semi-Continuous", "semis", "SOS", "Lazy Constraints", "User Cuts", "General Constraints"]
)
def test_unsupported_sections(header):
    assert list(columns(read(f"Min\nGeneral\n x\n{header}\n\nEnd"))) == ["x"]
    assert refusal(f"Min\nGeneral\n x\n{header}\n y\nEnd") == f"unsupported section: {header}"


@pytest.mark.parametrize(
    ("comments", "name"),
    [
        ("\\ Problem name: MyModel1", "MyModel1"),
        ("\\ Model Problem name: a", "Problem name: a"),
        ("\\ Model a\n\\ This Model is ok\u2003\n\\ other", "is ok"),
        ("\\ model a", "unnamed"),
    ],
)
def test_model_name(comments, name):
    assert read(f"{comments}\nMin").name == name


@pytest.mark.parametrize(
    ("text", "message"),
    [
        ("", "must have an objective in model"),
        ("st\n c: x <= 1", "must have an objective in model"),
        ("Min\n x\nMax", "cannot have multiple objectives in model"),
        ("Min\n x\nMin\n y", "cannot have multiple objectives in model"),
        ("Min\n a: x\n b: y", "cannot have multiple objectives in model"),
        ("Min\nst\n c1: x < 3", "malformed constraint: c1"),
        ("Min\nst\n a: x <= 3\n + y", "malformed constraint: c1"),
        ("Min\nst\n c1: x =< 3", "cannot convert rhs to f64: < 3"),
        ("Min\nst\n c1: x <= nan", "cannot convert rhs to f64: nan"),
        ("Min\nst\n c1: x <= 3 d: y <= 4", "cannot convert rhs to f64: 3 d: y <= 4"),
        ("Min\nst\n x <= 3 d: y <= 4", 'constraint name cannot be a label in an LP file: "x <= 3 d"'),
        ("Min\nst\n c: x <= 1\n c: y <= 1", "duplicate constraint name used: c"),
        ("Min\nst\n 1c: x <= 1", "constraint names must start with an alphabetical character, is 1"),
        ("Binary x\nGeneral x", "variable creation failed: variable 'x' already exists"),
        # Declared names come all at once unless one of them fails, which then fails in its turn.
        ("Min\n x\nBinary\n x y x", "variable creation failed: variable 'x' already exists"),
        ("Min\n x\nBinary\n a a ü", "variable creation failed: variable 'a' already exists"),
        (
            "Min\n x\nBinary\n ü a a",
            "variable creation failed: Variable names must start with an alphabetic character.",
        ),
        ("Min\n x\nBinary\n x y st", "variable name is a keyword of the LP format: st"),
        (
            "Min\n x²",
            "variable creation failed: "
            "Variable names must only contain alphanumeric characters or '_' or ','.",
        ),
        ("Min\nBinary x General y", "variable name is a keyword of the LP format: General"),
        ("Min\nBinary\nend y", "unexpected text after end: y"),
    ],
)
def test_malformed_files(text, message):
    assert refusal(text) == message


def test_files(tmp_path):
    path = tmp_path / os.fsdecode(b"caf\xe9.lp")
    path.write_text("\\ Model \ufffdé\nMin\n" + " + x" * 5000, encoding="utf-8")
    for file in (path, str(path)):
        model = read(file)
        assert (model.name, terms(model.objective)) == ("\ufffdé", {"x": 5000})

    missing, binary = tmp_path / "missing", tmp_path / "binary"
    binary.write_bytes(b"Min\n\\ \xff")
    assert refusal(missing) == f"couldn't open {missing}: No such file or directory"
    assert refusal(str(missing)) == refusal(f"{binary}\0") == "must have an objective in model"
    assert refusal(tmp_path / "binary\0").startswith("couldn't open ")
    assert refusal(binary).startswith(f"couldn't read {binary}: ")
    assert refusal(str(tmp_path)) == f"couldn't read {tmp_path}: Is a directory"
    for file in (3, None, bytes(path)):
        with pytest.raises(TypeError, match=r"^file must be either a Path object or the LP String$"):
            read(file)


PIECES = [
    "\n",
    " ",
    "\nst\n",
    "\nBounds\n",
    "\nBin ",
    "\nGen ",
    "\nEnd",
    "c:",
    "<=",
    ">=",
    "=",
    "free",
    "-inf",
]
PIECES += ["x", " y ", "e", "0", "2", ".", "] / 2", *"+-*^()[]\\:é"]


@settings(max_examples=500, deadline=None)
@given(st.lists(st.sampled_from(PIECES), max_size=12))
def test_any_text_is_refused_or_survives_a_round_trip(pieces):
    try:
        model = read("Min\n" + "".join(pieces))
        text = LpTranslator.from_zu(model)
    except errors.TranslationError:
        return
    assert contents(read(text))[:4] == contents(model)[:4]

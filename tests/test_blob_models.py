"""The payloads of expressions, environments, constraint collections and models, and the model hash."""

import math
import operator
import os
import pickle
import random
import subprocess
import sys

import pytest

import velmora as vl
from blob_messages import as_bytes, payload_of, pb, wrap
from velmora._core.errors import DecodeError
from velmora.transformations import BinarySpinPass, PassManager

Sense, Vtype = vl.Sense, vl.Vtype
T, F = True, False


@pytest.fixture
def xs(env):
    return [vl.Variable(name, Vtype.Real) for name in "abcdef"]


def refusal(decode, message, *arguments):
    with pytest.raises(DecodeError) as caught:
        decode(wrap(message), *arguments)
    return str(caught.value).removeprefix("decoding failed: ")


def quadratic(rows, partners, values, lengths, size=1):
    return {
        "quad_size": size,
        "quad_neighborhood_indices": rows,
        "quad_neighborhoods": partners,
        "quad_neighborhoods_values": values,
        "quad_neighborhoods_len": lengths,
    }


def higher_order(values, indices, lengths, size=1):
    return {"ho_size": size, "ho_values": values, "ho_indices": indices, "ho_lens": lengths}


def test_an_expression_in_both_directions(env, xs):
    a, b, _, d, e, _ = xs
    expression = 7 * b * d * e + 6 * a * a * b * e + 5 * d * d + 4 * a * e + 3 * a * b + 2 * b - 1
    message = pb.SerExpression(
        num_variables=4,
        active=[T, T, F, T, T],
        offset=-1,
        linear=[0, 2, 0, 0, 0],
        **quadratic([0, 3], [1, 4, 3], [3, 4, 5], [2, 1], size=5),
        **higher_order([6, 7], [0, 0, 1, 4, 1, 3, 4], [4, 3], size=2),
    )
    assert expression.encode(False) == wrap(message)
    assert vl.Expression.decode(wrap(message), env).equal_contents(expression)


def test_zero_entries_are_lost_and_nan_is_kept(env, xs):
    a, b = xs[:2]
    decoded = vl.Expression.decode((a + math.nan * b - a).encode(), env)
    assert ([x.name for x, _ in decoded.linear_items()], decoded.num_variables) == (["b"], 2)
    assert math.isnan(decoded.get_linear(b))
    assert vl.Expression.const(-0.0).encode(False) == b""


@pytest.mark.parametrize(
    ("fields", "build"),
    [
        ({"num_variables": 99, "linear": [0, 2]}, lambda a, b, c: 2 * b),
        (
            quadratic([2, 0, 1], [0, 2, 2, 1], [1, 2, 4, 8], [2, 2]),
            lambda a, b, c: 5 * a * c + 2 * c * c + 8 * a * b,
        ),
        (quadratic([0], [1, 9], [1, 9], [1, 9]), lambda a, b, c: a * b),
        ({"linear": [1], **quadratic([0], [9], [1], [5], size=0)}, lambda a, b, c: 1 * a),
        (
            higher_order([1, 2, 3], [2, 0, 1, 1, 0, 0, 1, 2, 0, 9], [3, 3, 3], size=2**32 - 1),
            lambda a, b, c: 3 * a * b * c + 2 * a * a * b,
        ),
        ({"linear": [1], "ho_size": 5}, lambda a, b, c: 1 * a),
        ({"linear": [1], **higher_order([1], [0, 1, 2], [3], size=0)}, lambda a, b, c: 1 * a),
    ],
)
def test_terms_are_sorted_marked_and_counted_anew(env, xs, fields, build):
    assert vl.Expression.decode(wrap(pb.SerExpression(**fields)), env).encode(False) == build(*xs[:3]).encode(
        False
    )


def test_a_quadratic_part_without_marks_is_none(env):
    # The writer could not store such a part, so keeping it would make the next round trip lose it.
    decoded = vl.Expression.decode(wrap(pb.SerExpression(quad_size=5)), env)
    assert decoded.equal_contents(vl.Expression(env))


@pytest.mark.parametrize(
    ("fields", "text"),
    [
        (quadratic([0], [1], [1, 1], [2]), "quadratic terms run past"),
        (quadratic([0], [1, 2], [1], [2]), "quadratic terms run past"),
        (quadratic([0, 1], [1], [1], [1, 2**32 - 1]), "quadratic terms run past"),
        (higher_order([1], [0, 1, 2], [4]), "higher-order terms run past"),
        (higher_order([1], [0, 1], [2]), "fewer than three"),
        ({"active": [F] * 6 + [T]}, "variable 6 is past the end"),
        ({"linear": [0] * 6 + [1]}, "variable 6 is past the end"),
        (quadratic([2**32 - 1], [0], [1], [1]), "variable 4294967295 is past the end"),
        (higher_order([1], [0, 6, 1], [3]), "variable 6 is past the end"),
    ],
)
def test_inconsistent_expressions_are_refused(env, xs, fields, text):
    assert text in refusal(vl.Expression.decode, pb.SerExpression(**fields), env)
    assert xs[0].name == "a"


def model_with_ghost():
    model = vl.Model("m", Sense.Max)
    add = model.add_variable
    add("i", Vtype.Integer, lower=2)
    x, gone, _ = add("x"), add("gone"), add("s", Vtype.Spin)
    add("j", Vtype.Integer, lower=vl.Unbounded, upper=5)
    add("r", Vtype.Real, lower=-1.5, upper=0)
    stale = 3 * gone
    model.objective = 2 * gone
    model.add_constraint(gone >= 1, "low")
    model.substitute(gone, x)
    return model, stale


ENVIRONMENT = {
    "varcount": 5,
    "binary": [1],
    "spin": [3],
    "integer": [0, 4],
    "real": [5],
    "binary_names": ["x"],
    "spin_names": ["s"],
    "integer_names": ["i", "j"],
    "real_names": ["r"],
    "integer_bounds_bounded_lower": [T, F],
    "integer_bounds_bounded_upper": [F, T],
    "integer_bounds_lower": [2],
    "integer_bounds_upper": [5],
    "real_bounds_bounded_lower": [T],
    "real_bounds_bounded_upper": [T],
    "real_bounds_lower": [-1.5],
    "real_bounds_upper": [0],
    "variables_len": 6,
    "ghosts": [2],
}


def environment_message(**changes):
    return pb.SerEnvironment(**{**ENVIRONMENT, **changes})


def test_an_environment_in_both_directions():
    model, stale = model_with_ghost()
    assert model.environment.encode(False) == wrap(environment_message())
    careless = environment_message(varcount=77, binary_names=["x", "surplus"], real_bounds_lower=[-1.5, 9])
    decoded = vl.Environment.decode(wrap(careless))
    assert decoded.equal_contents(model.environment)
    assert (decoded.num_variables, "surplus" in decoded, decoded.get_variable("j").name) == (5, F, "j")

    in_ghost_slot = vl.Expression.decode(stale.encode(), decoded)
    successor = vl.Variable("successor", env=decoded)
    with pytest.raises(vl.errors.VariableNotExistingError):
        in_ghost_slot.get_linear(successor)


def test_varcount_stands_in_for_a_missing_slot_count():
    message = pb.SerEnvironment(varcount=2, binary=[1, 0], binary_names=["y", "x"])
    assert [x.name for x in vl.Environment.decode(wrap(message)).variables()] == ["x", "y"]


@pytest.mark.parametrize(
    ("changes", "text"),
    [
        ({"spin_names": []}, "fewer names"),
        ({"integer_bounds_bounded_upper": [F]}, "fewer bounds"),
        ({"real_bounds_lower": []}, "fewer bounds"),
        ({"spin": [6]}, "slot 6 is past the end"),
        ({"variables_len": 0}, "slot 5 is past the end"),
        ({"ghosts": []}, "only 5 of its 6 slots"),
        ({"variables_len": 2**63}, "only 6 of its 9223372036854775808 slots"),
        ({"ghosts": [1]}, "slot 1 is listed twice"),
        ({"real_names": ["x"]}, "'x' is listed twice"),
    ],
)
def test_inconsistent_environments_are_refused(changes, text):
    assert text in refusal(vl.Environment.decode, environment_message(**changes))


@pytest.mark.parametrize("name", [b"\xff", b"a\xc3", b"\xc0\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80"])
def test_names_must_be_utf8(name):
    assert refusal(vl.Environment.decode, bytes([0x42, len(name)]) + name).endswith(
        "SerEnvironment.spin_names: invalid string value: data is not UTF-8 encoded"
    )


def test_a_collection_in_both_directions(env, xs):
    constraints = vl.ConstraintCollection()
    sides = [xs[0] + xs[1], vl.Expression(), 2 * xs[2]]
    constraints.add_constraint(sides[0] <= 3)
    constraints.add_constraint(sides[1] == 0, "empty")
    constraints.add_constraint(sides[2] >= -1)
    message = pb.SerConstraints(
        lhsides=[payload_of(side.encode()) for side in sides],
        rhsides=[3, 0, -1],
        comparators=[0, 1, 2],
        names=["c0", "empty", "c2"],
    )
    assert constraints.encode(False) == wrap(message)
    assert vl.ConstraintCollection.decode(wrap(message), env) == constraints


def test_a_constraint_is_stored_under_its_key(env, xs):
    constraints = vl.ConstraintCollection()
    for name, x in zip("abc", xs, strict=False):
        constraints.add_constraint(x <= 1, name)
    constraints["a"] = constraints["b"]
    constraints["c"] = xs[3] >= 2
    assert vl.ConstraintCollection.decode(constraints.encode(), env) == constraints


def test_constraints_are_rebuilt_by_the_ordinary_rules(env, xs):
    message = pb.SerConstraints(
        lhsides=[as_bytes(pb.SerExpression(linear=[1], offset=2))] * 4 + [b"\0"],
        rhsides=[5, 6, 7, 8, 9],
        comparators=[0, 0, 2, 1],
        names=["twice", "<NN>", "twice", "<NN>", ""],
    )
    decoded = vl.ConstraintCollection.decode(wrap(message), env)
    assert [(key, each.name, each.rhs, each.lhs.get_offset()) for key, each in decoded.items()] == [
        ("twice", "twice", 5, 0),
        ("c1", "c1", 4, 0),
        ("c3", "c3", 6, 0),
    ]


@pytest.mark.parametrize(
    ("lhs", "code", "text"),
    [
        (b"\x19", 3, "failed to decode Protobuf message: SerExpression.offset: buffer underflow"),
        (b"\x10\x01", 3, "variable 0 is past the end of an environment of size 0"),
        (b"", 3, "undefined comparator '3'"),
        (b"", 2, "constraint names cannot be empty strings"),
    ],
)
def test_the_first_fault_of_a_constraint_is_reported(lhs, code, text):
    message = pb.SerConstraints(lhsides=[lhs], rhsides=[0], comparators=[code], names=[""])
    assert refusal(vl.ConstraintCollection.decode, message, vl.Environment()) == text


def substituted(replace):
    """x + y <= 1 and x - 2y == -0.0, with x replaced by `replace(z)`."""
    model = vl.Model("s")
    x, y, z = (model.add_variable(name) for name in "xyz")
    model.objective = x * y * z + x
    model.add_constraint(x + y <= 1, "c")
    model.add_constraint(x - 2 * y == -0.0)
    model.substitute(x, replace(z))
    return model


def converted():
    model = vl.Model()
    a, b, c = (model.add_variable(name) for name in "abc")
    model.objective = a * b * c - 2 * a * b + c
    model.add_constraint(a + b + c >= 1)
    model.add_constraint(3 * a * b <= 2, "pair")
    return PassManager([BinarySpinPass(Vtype.Spin, None)]).run(model).model


def plain():
    model = vl.Model()
    x, y = model.add_variable("x"), model.add_variable("y", Vtype.Integer)
    model.add_constraint(x + 2 * y <= -0.0)
    model.add_constraint(x * y >= math.inf, "big")
    return model


@pytest.mark.parametrize(
    ("build", "equal"),
    [
        (plain, True),
        (lambda: substituted(lambda z: 1 - z), True),
        (lambda: substituted(lambda z: 0 * z - 0.0), True),
        (lambda: substituted(lambda z: z - math.inf), True),
        (lambda: substituted(lambda z: z + math.nan), False),
        (converted, True),
    ],
    ids=["plain", "constant", "minus-zero", "infinite", "nan", "spins"],
)
def test_a_copy_keeps_the_identity_of_its_constraints(build, equal):
    model = build()
    blob = model.encode()
    copies = [vl.Model.decode(blob), pickle.loads(pickle.dumps(model)), model.deep_clone()]
    for copy in copies:
        assert (copy.equal_contents(model), model.equal_contents(copy)) == (equal, equal)
        assert hash(copy) == hash(model)
        assert copy.encode() == blob == vl.Model.decode(copy.encode()).encode()
    same_environment = vl.ConstraintCollection.decode(model.constraints.encode(), model.environment)
    assert (same_environment == model.constraints) is equal
    pairs = zip(same_environment, model.constraints, strict=True)
    assert [back == mine for back, mine in pairs] == [equal] * len(model.constraints)


def test_infinite_constants_on_both_sides_stay_equal_to_a_copy_but_not_to_a_blob(env, xs):
    model = vl.Model(env=env)
    model.add_constraint(xs[0] <= math.inf)
    model.substitute(xs[0], xs[1] + math.inf)
    assert model.equal_contents(model.deep_clone())
    back = vl.Model.decode(model.encode())
    assert math.isnan(back.constraints[0].rhs) and not back.equal_contents(model)
    assert hash(back) == hash(model)


def model_message(model, **environment_changes):
    return pb.SerModel(
        objective=payload_of(model.objective.encode()),
        constraints=payload_of(model.constraints.encode()),
        environment=as_bytes(environment_message(**environment_changes)),
        name="m",
        sense="Maximize",
    )


def test_a_model_in_both_directions():
    class Custom(vl.Model):
        pass

    model, _ = model_with_ghost()
    assert model.encode(False) == wrap(model_message(model))
    replaced = as_bytes(pb.SerModel(objective=b"\0", constraints=b"\0", environment=b"\0"))
    decoded = Custom.decode(wrap(replaced + as_bytes(model_message(model)), compress=True))
    assert type(decoded) is vl.Model
    assert decoded.equal_contents(model)
    assert model.environment != decoded.environment == decoded.objective.environment

    bare = vl.Model.decode(wrap(pb.SerModel(sense="Min")))
    assert (bare.name, bare.sense, bare.encode(False)) == ("", Sense.Min, wrap(b"\x2a\x08Minimize"))


def test_the_faults_of_a_model_are_reported_from_the_outside_in():
    parts = {"environment": b"\x11", "objective": b"\x09", "constraints": b"\x08"}
    assert "SerModel.name: " in refusal(vl.Model.decode, as_bytes(pb.SerModel(**parts)) + b"\x20")
    assert refusal(vl.Model.decode, pb.SerModel(**parts, sense="minimize")) == "Matching variant not found"
    for context in ["SerEnvironment.varcount", "SerExpression.num_variables", "SerConstraints.lhsides"]:
        assert f"message: {context}: invalid wire type" in refusal(
            vl.Model.decode, pb.SerModel(**parts, sense="Max")
        )
        del parts[next(iter(parts))]


def test_a_model_far_larger_than_the_buffers():
    generator = random.Random(1)
    model = vl.Model()
    xs = [model.add_variable(f"x{i}", Vtype.Real, upper=i) for i in range(20_000)]
    model.objective = vl.quicksum(generator.random() * x * generator.choice(xs) + x for x in xs)
    rows = [{i: generator.random() for i in generator.sample(range(len(xs)), 30)} for _ in range(20)]
    for row in rows:
        model.constraints += vl.quicksum(c * xs[i] for i, c in row.items()) <= 1

    payload = payload_of(model.encode())
    assert model.encode(False) == wrap(payload)
    sides = pb.SerConstraints.FromString(pb.SerModel.FromString(payload).constraints).lhsides
    assert [
        {i: c for i, c in enumerate(pb.SerExpression.FromString(side).linear) if c} for side in sides
    ] == rows
    for compress in (False, True):
        assert vl.Model.decode(wrap(payload, compress=compress)).equal_contents(model)


def test_the_hash_is_siphash_of_the_message_without_ghosts():
    model, _ = model_with_ghost()
    message = as_bytes(model_message(model, variables_len=0, ghosts=[]))
    # With this seed the interpreter's own hash of bytes is SipHash-1-3 with a zero key.
    expected = subprocess.run(
        [sys.executable, "-c", "import sys; print(hash(sys.stdin.buffer.read()))"],
        input=len(message).to_bytes(8, "little") + message,
        env={**os.environ, "PYTHONHASHSEED": "0"},
        stdout=subprocess.PIPE,
        check=True,
    )
    assert hash(model) == int(expected.stdout)


# Each builds one model but for the sign of one zero: `sign` of a term that cancels, or of the right side.
SIGNED_ZEROS = {
    "objective, linear": lambda m, x, y, z, sign: setattr(m, "objective", sign(x - x) + y),
    "objective, quadratic": lambda m, x, y, z, sign: setattr(m, "objective", sign(x * y - x * y) + z),
    "objective, higher order": lambda m, x, y, z, sign: setattr(
        m, "objective", sign(x * y * z - x * y * z) + x
    ),
    "right side": lambda m, x, y, z, sign: m.add_constraint(x <= sign(0.0), "c"),
    "left side, linear": lambda m, x, y, z, sign: m.add_constraint(sign(x - x) + y >= 1, "c"),
    "left side, quadratic": lambda m, x, y, z, sign: m.add_constraint(sign(x * y - x * y) + z == 1, "c"),
    "left side, higher order": lambda m, x, y, z, sign: m.add_constraint(
        sign(x * y * z - x * y * z) + x <= 1, "c"
    ),
}


@pytest.mark.parametrize("build", SIGNED_ZEROS.values(), ids=SIGNED_ZEROS)
def test_models_equal_but_for_the_sign_of_a_zero_hash_alike(build):
    plus = vl.Model("signs")
    x, y, z = (plus.add_variable(name, Vtype.Real) for name in "xyz")
    minus = vl.Model("signs", env=plus.environment)
    build(plus, x, y, z, lambda part: part)
    build(minus, x, y, z, operator.neg)
    assert plus == minus
    # The blob keeps the sign, and only the hash leaves it out.
    assert plus.encode() != minus.encode()
    assert hash(plus) == hash(minus)

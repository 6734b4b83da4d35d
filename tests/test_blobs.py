"""What the five stored classes share: the envelope, the wire format, the methods and pickling."""

import copy
import pickle
import random
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor
from multiprocessing import get_context
from pathlib import Path

import numpy as np
import pytest
import zstandard

import velmora as vl
from blob_messages import as_bytes, envelope, layers, payload_of, pb, wrap
from velmora._core.errors import DecodeError, DifferentEnvsError

FIXTURES = Path(__file__).parent / "fixtures"
KINDS = ["environment", "expression", "constraints", "model", "solution"]
MALFORMED = "decoding failed: failed to decode Protobuf message: "


def example_model():
    model = vl.Model("example", vl.Sense.Max)
    x, s = model.add_variable("x"), model.add_variable("s", vl.Vtype.Spin)
    i = model.add_variable("i", vl.Vtype.Integer, lower=-2, upper=9)
    r = model.add_variable("r", vl.Vtype.Real)
    model.objective = x * s * i + 3 * i * i - 2 * x + r + 0.5
    model.add_constraint(x + i <= 4, "größe")
    model.add_constraint(s * r >= -1)
    return model


def example(kind):
    model = example_model()
    samples = [{"x": 1, "s": -1, "i": -2, "r": 0.25}, {"x": 1, "s": 1, "i": 7, "r": 3.0}]
    solution = vl.Solution.from_dicts(samples, model=model, counts=[3, 1], energies=[1.5, -2.0])
    return dict(
        zip(KINDS, [model.environment, model.objective, model.constraints, model, solution], strict=True)
    )[kind]


def decoder(original, name="decode"):
    decode = getattr(type(original), name)
    if isinstance(original, vl.Expression | vl.ConstraintCollection):
        return lambda blob: decode(blob, example("environment"))
    return decode


def same(a, b):
    return a == b and a.sense == b.sense if isinstance(a, vl.Solution) else a.equal_contents(b)


def failure(decode, *arguments):
    with pytest.raises((DecodeError, OSError)) as caught:
        decode(*arguments)
    return caught.type, str(caught.value)


@pytest.mark.parametrize("kind", KINDS)
def test_stored_blobs_are_still_read_and_written(kind):
    stored, original = (FIXTURES / f"{kind}.blob").read_bytes(), example(kind)
    assert same(decoder(original)(stored), original)
    assert payload_of(original.encode()) == payload_of(stored)
    assert original.encode(False) == wrap(payload_of(stored), version=int(kind == "solution"))


def test_a_stored_solution_of_version_0_is_still_read():
    assert same(vl.Solution.decode((FIXTURES / "solution_v0.blob").read_bytes()), example("solution"))


@pytest.mark.parametrize("kind", KINDS)
def test_arguments_and_aliases(kind):
    original = example(kind)
    blob = original.encode()
    assert blob == original.serialize() == original.encode(np.True_, 3) == original.encode(level=None)
    assert original.encode(None) == original.serialize(compress=False, level=2**31 - 1) != blob
    assert same(decoder(original, "deserialize")(original.encode(level=-5)), original)
    with pytest.raises(TypeError, match=r"^argument 'compress': "):
        original.encode(1)
    with pytest.raises(OverflowError):
        original.encode(level=2**31)
    with pytest.raises(TypeError, match=r"^argument 'data': "):
        decoder(original)(bytearray(blob))


def test_the_frame_has_the_level_and_nothing_else_set():
    model = example_model()
    frames = [zstandard.get_frame_parameters(layers(model.encode(level=n))[1].data) for n in (1, 3)]
    assert [frame.window_size for frame in frames] == [2**19, 2**21]
    assert (frames[1].content_size, frames[1].has_checksum) == (zstandard.CONTENTSIZE_UNKNOWN, False)


def test_missing_layers_are_done_without():
    model = example_model()
    payload = payload_of(model.encode())
    for blob in [
        payload,
        as_bytes(pb.SerVersioned(data=payload)),
        wrap(payload, version=1),
        wrap(b"junk") + wrap(payload),
    ]:
        assert same(vl.Model.decode(blob), model)
    # The two solution versions name their second field differently, which shows the one that was assumed.
    assert "SerSolution.variable_names: " in failure(vl.Solution.decode, b"\x10\x00")[1]


def test_empty_objects_are_empty_bytes():
    env = vl.Environment()
    for empty in [env, vl.Expression(env), vl.ConstraintCollection()]:
        assert empty.encode(False) == b""
        assert same(pickle.loads(pickle.dumps(empty)), empty)
    assert vl.Environment.decode(b"").num_variables == len(vl.ConstraintCollection.decode(b"", env)) == 0
    assert vl.Expression.decode(b"", env).is_equal(vl.Expression(env))


def test_envelope_errors():
    frame = zstandard.compress(payload_of(example_model().encode()))
    malformed_frame = zstandard.compress(b"\0" + random.Random(0).randbytes(300_000))
    for blob, error in [
        (b"\x08\x02", (DecodeError, "decoding failed: unkown version")),
        (b"\0", (DecodeError, MALFORMED + "invalid tag value: 0")),
        (envelope(b"", True), (OSError, "incomplete frame")),
        (envelope(frame[:-1], True), (OSError, "incomplete frame")),
        (envelope(b"not zstd", True), (OSError, "Unknown frame descriptor")),
        (envelope(frame + b"not zstd", True), (OSError, "Unknown frame descriptor")),
        (envelope(malformed_frame[:-1], True), (OSError, "incomplete frame")),
    ]:
        assert failure(vl.Model.decode, blob) == error


def test_a_payload_may_span_frames():
    model = example_model()
    frames = b"".join(zstandard.compress(bytes([byte])) for byte in payload_of(model.encode()))
    assert same(vl.Model.decode(envelope(frames + zstandard.compress(b""), True)), model)


@pytest.mark.parametrize("compress", [False, True])
@pytest.mark.parametrize(
    ("payload", "text"),
    [
        ("80", "invalid varint"),
        ("08" + "ff" * 9 + "02", "SerExpression.num_variables: invalid varint"),
        ("8080808010", "invalid key value: 4294967296"),
        ("0e", "invalid wire type value: 6"),
        ("1d", "SerExpression.offset: invalid wire type: ThirtyTwoBit (expected SixtyFourBit)"),
        ("20", "SerExpression.linear: invalid wire type: Varint (expected SixtyFourBit)"),
        ("190000", "SerExpression.offset: buffer underflow"),
        ("22" + "ff" * 8 + "7f00", "SerExpression.linear: buffer underflow"),
        ("220100", "SerExpression.linear: buffer underflow"),
        ("220100" + "00" * 7, "SerExpression.linear: delimited length exceeded"),
        ("12018001", "SerExpression.active: delimited length exceeded"),
        ("320180", "SerExpression.quad_neighborhood_indices: invalid varint"),
        ("7a0500", "buffer underflow"),
        ("7d00", "buffer underflow"),
        ("7c", "unexpected end group tag"),
        ("7b74", "unexpected end group tag"),
        ("7b" * 101 + "7c" * 101, "recursion limit reached"),
    ],
    ids=lambda value: value[:40],
)
def test_wire_errors(payload, text, compress):
    blob = wrap(bytes.fromhex(payload), compress=compress)
    assert failure(vl.Expression.decode, blob, vl.Environment()) == (DecodeError, MALFORMED + text)


def test_fields_come_in_any_order_and_form():
    two, three = np.float64(2).tobytes().hex(), np.float64(3).tobytes().hex()
    unknown = "7805" + "79" + two + "7a0100" + "7d00000000" + "7b" * 100 + "7c" * 100
    linear = "21" + two + "2210" + "00" * 8 + three
    active = "108000" + "1000" + "1000" + "120107"
    payload = bytes.fromhex("19" + two + linear + unknown + active + "19" + three)
    expression = vl.Expression.decode(wrap(payload), example("environment"))
    assert (str(expression), [each.name for each in expression.variables()]) == (
        "2 * x + 3 * i + 3",
        ["x", "i", "r"],
    )


def mutations(payload, generator):
    for size in range(len(payload)):
        yield payload[:size]
    for _ in range(1500):
        damaged = bytearray(payload)
        for _ in range(generator.randint(1, 2)):
            damaged[generator.randrange(len(damaged))] = generator.choice(
                [0, 1, 2, 3, 4, 0x7F, 0xFF, generator.randrange(256)]
            )
        yield bytes(damaged)


@pytest.mark.parametrize("name", [*KINDS, "solution_v0"])
def test_a_damaged_payload_is_refused_or_gives_a_sound_object(name):
    stored = (FIXTURES / f"{name}.blob").read_bytes()
    decode = decoder(example(name.removesuffix("_v0")))

    def outcome(blob):
        try:
            decoded = decode(blob)
        except DecodeError as error:
            return str(error)
        str(decoded), repr(decoded), decode(decoded.encode(False))
        return decoded.encode(False)

    version, _ = layers(stored)
    for payload in mutations(payload_of(stored), random.Random(name)):
        assert outcome(wrap(payload, version)) == outcome(wrap(payload, version, compress=True))


@pytest.mark.parametrize("kind", KINDS)
def test_pickling_copies_and_leaves_main_alone(kind, monkeypatch):
    original, main = example(kind), sys.modules["__main__"]
    monkeypatch.setattr(main, type(original).__name__, "the caller's own", raising=False)
    before = dict(vars(main))
    for clone in [pickle.loads(pickle.dumps(original)), copy.copy(original), copy.deepcopy(original)]:
        assert same(clone, original)
        assert kind in ("solution", "expression") or clone != original
    assert vars(main) == before


def test_pickles_name_the_public_decoders():
    model = example_model()
    assert model.__reduce__() == (vl.Model.decode, (model.encode(),))
    for part in (model.objective, model.constraints):
        assert part.__reduce__() == (type(part)._decode, (part.encode(), model.environment.encode()))
        assert failure(part._decode, b"\0", b"\x08\x02")[1] == "decoding failed: unkown version"


def test_a_collection_is_pickled_only_if_one_environment_serves_it():
    def collection(*names):
        constraints = vl.ConstraintCollection()
        for name in names:
            constraints += vl.Variable(name, env=vl.Environment()) <= 1
        return constraints

    assert str(copy.copy(collection("x", "x"))) == str(collection("x", "x"))
    with pytest.raises(DifferentEnvsError):
        pickle.dumps(collection("x", "y"))


def test_models_and_solutions_travel_to_another_process():
    model, solution = example("model"), example("solution")
    with ProcessPoolExecutor(1, mp_context=get_context("spawn")) as pool:
        assert same(pool.submit(vl.Model.deep_clone, model).result(), model)
        assert same(pool.submit(vl.Model.evaluate, model, solution).result(), solution)
        assert pool.submit(hash, model).result() == hash(model)


@pytest.mark.needs_plain_allocator
def test_dense_left_sides_are_never_held_together():
    script = """
import resource, velmora as vl
model = vl.Model()
xs = [model.add_variable(f"x{i}") for i in range(20_000)]
for x in xs[:1500]:
    model.constraints += x + xs[-1] <= 1
with open("/proc/self/statm") as sizes:
    limit = int(sizes.read().split()[0]) * resource.getpagesize() + 50_000_000
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
clone = vl.Model.decode(model.encode())
assert clone.equal_contents(model) and hash(clone) == hash(model)
"""
    subprocess.run([sys.executable, "-c", script], check=True)

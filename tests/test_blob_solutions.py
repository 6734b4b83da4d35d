"""Both versions of the solution payload, and the timing within."""

import math

import numpy as np
import pytest

from blob_messages import as_bytes, payload_of, pb, wrap
from velmora import Sense, Solution, Timer, Vtype
from velmora._core.errors import DecodeError

T, F = True, False
COMMON = {"num_samples": 2, "variable_names": ["x", "s"], "sample_types": b"\0\1", "counts": [3, 1]}


def v1(**changes):
    fields = {**COMMON, "sense": "Minimize", "bins": b"\1", "n_bins": 1, "spins": b"\1", "n_spins": 1}
    return wrap(pb.SerSolution(**{**fields, **changes}), version=1)


def v0(**changes):
    return wrap(pb.SerSolutionV0(**{**COMMON, "sample_len": 2, "bins": b"\1\0", "spins": [-1, 1], **changes}))


def flag_rows(*rows):
    return [{} if row is None else {"vector": {"values": row}} for row in rows]


def build(**changes):
    fields = {"variable_names": ["x", "s"], "binary_cols": [[1, 0]], "spin_cols": [[-1, 1]], "counts": [3, 1]}
    return Solution._build(**{"component_types": [Vtype.Binary, Vtype.Spin], **fields, **changes})


def feasibility(blob):
    return [result.feasible for result in Solution.decode(blob)]


def test_a_small_solution_in_both_directions():
    assert build().encode(False) == v1()
    assert Solution.decode(v1()) == build()
    assert Solution.decode(v1(sense="Max")).sense == Sense.Max


@pytest.mark.parametrize(("samples", "width"), [(1, 1), (64, 64), (67, 131), (200, 7)])
def test_columns_and_flags_are_packed_without_gaps(samples, width):
    generator = np.random.default_rng(samples)
    bins, spins = generator.integers(0, 2, (2, 3, samples))
    ints = generator.integers(-(2**63), 2**63, (3, samples))
    reals = generator.random((3, samples))
    constraints, bounds = generator.random((2, samples, width)) > 0.5 / width
    shared = {
        "variable_names": [f"v{i}" for i in range(12)],
        "counts": [2**64 - 1 - i for i in range(samples)],
        "obj_values": reals[0].tolist(),
        "raw_energies": reals[1].tolist(),
    }
    solution = Solution._build(
        [Vtype.Real, Vtype.Spin, Vtype.Binary, Vtype.Integer] * 3,
        binary_cols=bins.tolist(),
        spin_cols=(1 - 2 * spins).tolist(),
        int_cols=ints.tolist(),
        real_cols=reals.tolist(),
        constraints=constraints.tolist(),
        variable_bounds=bounds.tolist(),
        feasible=(constraints & bounds).all(axis=1).tolist(),
        **shared,
    )

    def packed(bits):
        return np.packbits(bits, bitorder="little").tobytes()

    blob = v1(
        num_samples=samples,
        sample_types=b"\3\1\0\2" * 3,
        bins=packed(bins),
        n_bins=3,
        spins=packed(spins),
        n_spins=3,
        ints=ints.ravel().tolist(),
        reals=reals.ravel().tolist(),
        constraints=packed(constraints),
        n_constraints=width,
        variable_bounds=packed(bounds),
        n_variable_bounds=width,
        **shared,
    )
    assert solution.encode(False) == blob
    assert Solution.decode(blob) == solution


def test_what_version_1_cannot_hold_is_lost():
    odd = build(binary_cols=[[1, 7]], spin_cols=[[-1, 0]], constraints=[[], []], feasible=[T, F])
    odd.obj_values = np.array([])
    assert Solution.decode(odd.encode()) == build()


def test_feasibility_follows_from_the_flags_that_are_there():
    assert feasibility(v1(constraints=b"\x07", n_constraints=2)) == [T, F]
    assert feasibility(v1(variable_bounds=b"\x02", n_variable_bounds=1, constraints=b"\0")) == [F, T]
    assert feasibility(v1(constraints=b"\xff", n_constraints=5)) == [T, None]
    assert feasibility(v1(constraints=b"\xff", n_constraints=2**63)) == [None, None]
    too_short_for_a_row = {"variable_bounds": b"\xff", "n_variable_bounds": 9}
    assert feasibility(v1(constraints=b"\x07", n_constraints=1, **too_short_for_a_row)) == [T, T]
    assert feasibility(v0(constraints=flag_rows([T], [T, F]), variable_bounds=flag_rows([], [T]))) == [T, F]
    assert feasibility(v0(constraints=flag_rows([T], None), variable_bounds=flag_rows([T], [T]))) == [
        None,
        None,
    ]


@pytest.mark.parametrize(
    ("version", "surplus"),
    [
        (v1, {}),
        (
            v0,
            {
                "has_obj_value": [T, T, F],
                "constraints": flag_rows([T], [F], [T]),
                "variable_bounds": flag_rows([T], [T], None),
            },
        ),
    ],
)
def test_values_past_the_last_sample_are_ignored(version, surplus):
    exact = {"counts": [3, 1], "obj_values": [1, 2], "raw_energies": [4, 5]}
    if version is v0:
        exact |= {"constraints": flag_rows([T], [F]), "variable_bounds": flag_rows([T], [T])}
    decoded = Solution.decode(
        version(
            **{**exact, "counts": [3, 1, 5], "obj_values": [1, 2, 3], "raw_energies": [4, 5, 6], **surplus}
        )
    )
    assert decoded == Solution.decode(version(**exact))
    assert decoded.cvar(0.5) == 1


def test_a_position_without_a_column_keeps_its_number():
    for blob in [v1(sample_types=b"\0\4\1", ints=[9]), v0(sample_types=b"\0\4\1", sample_len=3, ints=[9])]:
        decoded = Solution.decode(blob)
        assert decoded.samples.tolist() == [[1, -1], [0, 1]]
        assert Solution.decode(decoded.encode()) != decoded


def test_version_0_goes_sample_by_sample():
    blob = v0(
        sample_types=b"\2\0\2\3",
        sample_len=4,
        variable_names=list("abcd"),
        bins=b"\7\0",
        ints=[1, -2, 3, 4],
        reals=[0.5, 1.5],
        obj_values=[1, 2],
        has_obj_value=[T, F],
        raw_energies=[3, 4],
    )
    decoded = Solution.decode(blob)
    assert decoded.samples.tolist() == [[1, 7, -2, 0.5], [3, 0, 4, 1.5]]
    assert (decoded.obj_values, decoded.raw_energies.tolist()) == (None, [3, 4])


@pytest.mark.parametrize(
    ("changes", "sense"),
    [
        ({}, Sense.Max),
        ({"sense": "Min"}, Sense.Min),
        ({"best_sample_idx": 0}, Sense.Min),
        ({"best_sample_idx": None}, Sense.Min),
        ({"constraints": flag_rows([F], [T])}, Sense.Min),
        ({"variable_bounds": []}, Sense.Min),
    ],
)
def test_version_0_infers_a_missing_sense(changes, sense):
    flags = flag_rows([T], [T])
    fields = {"obj_values": [1, 5], "best_sample_idx": 1, "constraints": flags, "variable_bounds": flags}
    assert Solution.decode(v0(**{**fields, **changes})).sense == sense


def timing(**fields):
    return as_bytes(pb.SerTiming(**fields))


@pytest.mark.parametrize(
    ("stored", "text"),
    [
        (b"", "start=1970-01-01T00:00:00Z, end=1970-01-01T00:00:00Z, qpu=None"),
        (
            timing(start=1.5, end=253402300799, qpu=0),
            "start=1970-01-01T00:00:01.5Z, end=9999-12-31T23:59:59Z, qpu=0",
        ),
    ],
)
def test_a_timing_in_both_directions(stored, text):
    blob = v1(timing=stored, best_sample_idx=0)
    assert (
        repr(Solution.decode(blob).runtime)
        == repr(Solution.decode(v0(timing=stored)).runtime)
        == f"Timing({text})"
    )
    assert Solution.decode(blob).encode(False) == blob


def test_instants_are_rounded_to_the_nanosecond():
    decoded = Solution.decode(v1(timing=timing(start=1.6e-9, end=1.9999999999))).runtime
    assert "start=1970-01-01T00:00:00.000000002Z, end=1970-01-01T00:00:02Z" in repr(decoded)
    measured = Timer.start().stop()
    stored = pb.SerSolution.FromString(payload_of(build(timing=measured).encode())).timing
    assert pb.SerTiming.FromString(stored).end == pytest.approx(measured.end.timestamp(), abs=2e-6, rel=0)


@pytest.mark.parametrize("version", [v0, v1])
@pytest.mark.parametrize(
    ("changes", "text"),
    [
        ({"sense": ""}, "Matching variant not found"),
        ({"sample_types": b"\0\5"}, "undefined variable type '5'"),
        ({"bins": b""}, "too few Binary values"),
        ({"sample_types": b"\2\2", "ints": [1, 2, 3]}, "too few Integer values"),
        ({"sample_types": b"\3\3", "num_samples": 2**63}, "too few Real values"),
        (
            {"sample_types": b"\4\4", "variable_names": [], "num_samples": 2**63},
            "2 counts for 9223372036854775808",
        ),
        ({"counts": [1]}, "1 counts for 2 samples"),
        ({"variable_names": ["x"]}, "1 names for 2 columns"),
        ({"variable_names": ["x", "s", "t"]}, "3 names for 2 columns"),
        ({"best_sample_idx": 2}, "best sample 2 is not one of the 2"),
        ({"timing": b"\x09"}, "message: SerTiming.start: buffer underflow"),
        ({"timing": timing(start=-1)}, "outside the years"),
        ({"timing": timing(start=math.nan)}, "outside the years"),
        ({"timing": timing(end=253402300800)}, "outside the years"),
    ],
)
def test_inconsistent_solutions_are_refused(version, changes, text):
    with pytest.raises(DecodeError, match=text):
        Solution.decode(version(**changes))


@pytest.mark.parametrize(
    ("blob", "text"),
    [
        (v1(n_spins=0), "too few Spin values"),
        (v0(spins=[1, 200]), "Spin value 200 is out of range"),
        (v0(sample_len=3), "longer than the list of their types"),
        (v0(sample_len=1), "variable 1 has no values"),
        (v0(best_sample_idx=1, obj_values=[0]), "has no objective value"),
        (
            wrap(bytes.fromhex("8201030a010d")),
            "message: BoolVec.values: OptBoolVec.vector: SerSolution.constraints: invalid wire",
        ),
        (wrap(bytes.fromhex("8201010a00")), "message: SerSolution.constraints: delimited length exceeded"),
        (wrap(bytes.fromhex("82010500")), "message: SerSolution.constraints: buffer underflow"),
    ],
    ids=lambda value: value if isinstance(value, str) else "",
)
def test_faults_of_one_version(blob, text):
    with pytest.raises(DecodeError, match=text):
        Solution.decode(blob)

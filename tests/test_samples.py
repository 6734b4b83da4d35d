"""Samples and results: indexing, iteration and texts."""

import textwrap

import numpy as np
import pytest

from velmora import Environment, Model, Sample, Solution, Variable, Vtype
from velmora._core import errors


@pytest.fixture
def solution():
    return Solution._build(
        [Vtype.Binary, Vtype.Spin, Vtype.Integer, Vtype.Real],
        binary_cols=[[0, 1]],
        spin_cols=[[-1, 1]],
        int_cols=[[7, -7]],
        real_cols=[[1e-5, 2]],
        counts=[5, 3],
        obj_values=[4, -4],
        constraints=[[True] * 64 + [False], []],
        feasible=[True, True],
    )


def variables(*vtypes):
    env = Environment()
    return [Variable(name, env=env, vtype=vtype) for name, vtype in zip("xyz", vtypes, strict=False)]


def test_samples_are_read_by_position_and_name(solution):
    samples = solution.samples
    assert [list(sample) for sample in samples] == samples.tolist() == [[0, -1, 7, 1e-5], [1, 1, -7, 2]]
    assert [type(value) for value in samples[1]] == [int, int, int, float]
    assert samples[True, 2] == samples[1][np.int8(2)] == samples[1]["i0"] == solution[1].sample[2] == -7
    assert samples[0].to_dict() == {"b0": 0, "s0": -1, "i0": 7, "r0": 1e-5}
    assert (len(samples), len(samples[0])) == (2, 4)


@pytest.mark.parametrize(
    ("targets", "key", "error", "message"),
    [
        ("solution samples sample", -1, ValueError, "Expected a non-negative number, received: -1"),
        ("solution samples", 2, IndexError, "Index 2 out of bounds"),
        ("sample", 4, IndexError, "Index 4 out of bounds"),
        ("solution samples sample", 2**63, TypeError, "unsupported type for indexing"),
        ("solution samples sample", slice(1), TypeError, "unsupported type for indexing"),
        ("solution samples", "b0", TypeError, "unsupported type for indexing"),
        ("samples", [0, 1], TypeError, "unsupported type for indexing"),
        ("samples", (0, 1, 2), TypeError, "unsupported type for indexing"),
        ("samples", (-1, 0.0), TypeError, "unsupported type for indexing"),
        ("samples", (-1, -2), ValueError, "Expected a non-negative number, received: -1"),
        ("samples", (9, -2), ValueError, "Expected a non-negative number, received: -2"),
        ("samples", (2, 0), IndexError, "Index (2, 0) out of bounds"),
        ("samples", (0, 4), IndexError, "Index (0, 4) out of bounds"),
        ("sample", "zz", ValueError, "unknown variable name: 'zz'"),
    ],
)
def test_bad_keys_are_refused(solution, targets, key, error, message):
    indexed = {"solution": solution, "samples": solution.samples, "sample": solution.samples[0]}
    for target in targets.split():
        with pytest.raises(error) as raised:
            indexed[target][key]
        assert str(raised.value) == message


def test_a_variable_finds_its_own_value_whatever_the_column_order():
    model = Model()
    x, y, z = (model.add_variable(name) for name in "xyz")
    reordered = Solution.from_counts({"100": 1}, env=model.environment, var_order=["z", "y", "x"]).samples[0]
    owned = Sample([0, 1], [y, x])
    assert (reordered[x], reordered[z], owned[x], owned[y]) == (1, 0, 1, 0)
    with pytest.raises(ValueError, match=r"^unknown variable name: 'z'$"):
        owned[z]

    model.substitute(x, z)
    after_removal = Solution.from_dict({y: 0, z: 1}, env=model.environment).samples[0]
    assert (after_removal[y], after_removal[z], owned[x]) == (0, 1, 1)
    with pytest.raises(IndexError):
        after_removal[x]
    with pytest.raises(errors.VariableNotExistingError):
        Sample([0], [y, x])


def test_a_live_variable_is_not_served_the_column_of_another_at_its_index(solution):
    solution.remove_var("b0")
    with pytest.raises(ValueError, match=r"^unknown variable name: 'y'$"):
        solution.samples[0][variables(Vtype.Binary, Vtype.Spin)[1]]


def test_an_owned_sample_converts_values_by_type():
    x, y, z = variables(Vtype.Binary, Vtype.Spin, Vtype.Integer)
    assert list(Sample([5, -5, 255, 256, -7], [x, x, y, y, z])) == [1, 0, -1, 0, -7]
    twice = Sample(assignments=[1, 0, 1], vars=[x, x])
    assert (len(twice), twice["x"], twice.to_dict()) == (2, 1, {"x": 0})
    with pytest.raises(OverflowError, match=r"^out of range integral type conversion attempted$"):
        Sample([2**31], [z])


def test_an_owned_sample_may_have_fewer_values_than_names():
    x, real = variables(Vtype.Binary, Vtype.Real)
    short = Sample([1], [x, real])
    assert (len(short), list(short), short.to_dict(), str(short)) == (2, [1], {"x": 1}, "[1]")
    with pytest.raises(IndexError, match=r"^Index 1 out of bounds$"):
        short["y"]
    with pytest.raises(errors.SampleIncompatibleVtypeError):
        Sample([1, 1], [x, real])


def test_an_iterator_reads_the_solution_at_every_step_and_advances_past_the_end(solution):
    values = iter(solution.samples[0])
    assert iter(values) is values
    assert list(values) == [0, -1, 7, 1e-5]
    solution.add_vars(["skipped", "seen"], [[8, 8], [9, 9]])
    assert list(values) == [9]


def test_sample_texts_wrap_at_80_columns(solution):
    assert str(solution.samples[0]) == str(solution[0]) == "[0, -1, 7, 1e-5]"
    assert str(solution.samples) == "{\n  [0, -1, 7, 1e-5]: 5,\n  [1, 1, -7, 2.0]: 3,\n}"
    assert str(Solution._build([]).samples) == "{\n  \n}"
    wide = Solution._build([Vtype.Binary] * 30, binary_cols=[[0], [1]] * 15, counts=[7])
    assert str(wide.samples[0]) == "[" + "0, 1, " * 13 + "0\n, 1, 0, 1]"
    assert str(wide.samples) == "{\n  [" + "0, 1, " * 12 + "0, 1,\n    0, 1, 0, 1]: 7,\n}"


def test_results_show_one_row_each(solution):
    first, second = solution.results
    assert [result.counts for result in solution] == [5, 3]
    assert (first.obj_value, first.raw_energy, first.feasible, first.variable_bounds) == (4, None, True, None)
    assert first.constraints.tolist() == [True] * 64 + [False]
    assert (second.constraints.dtype, second.constraints.size) == (np.bool_, 0)
    assert first == solution[0] != second
    with pytest.raises(TypeError):
        hash(first)


def test_a_result_past_the_end_of_a_list_has_no_entry():
    short = {
        "obj_values": [1],
        "raw_energies": [],
        "constraints": [],
        "variable_bounds": [[]],
        "feasible": [],
    }
    result = Solution._build([Vtype.Binary], binary_cols=[[0, 1]], **short)[1]
    assert result.obj_value is result.raw_energy is result.feasible is None
    assert result.constraints is result.variable_bounds is None


def test_views_follow_the_solution_but_the_best_result_is_a_snapshot(solution):
    assert solution.best() is None
    solution = solution.filter_feasible()
    view, best = solution[1], solution.best()
    assert view == best
    solution.obj_values = np.array([8.0, 9.0])
    solution.remove_var("b0")
    del solution
    assert (view.obj_value, list(view.sample)) == (9, [1, -7, 2])
    assert (best.obj_value, list(best.sample)) == (-4, [1, 1, -7, 2])


def test_repr_of_a_result_view_writes_out_the_solution():
    solution = Solution._build([Vtype.Binary], ["x"], [[1]], obj_values=[-1], constraints=[[True]])
    assert repr(solution[0]) == textwrap.dedent("""\
        ResultView {
            sol: Solution {
                samples: [
                    Binary(
                        ColElement {
                            varid: VarId(
                                0,
                            ),
                            data: [
                                1,
                            ],
                        },
                    ),
                ],
                counts: [
                    1,
                ],
                raw_energies: None,
                obj_values: Some(
                    [
                        -1.0,
                    ],
                ),
                constraints: Some(
                    [
                        [
                            true,
                        ],
                    ],
                ),
                variable_bounds: None,
                feasible: None,
                best_sample_idx: None,
                timing: None,
                n_samples: 1,
                variable_names: [
                    "x",
                ],
                sense: Min,
            },
            idx: 0,
        }""")


def test_an_evaluated_sample_is_a_result_of_its_own():
    model = Model()
    x = model.add_variable("x")
    model.objective = 3.5 * x
    result = model.evaluate_sample(Sample([1], [x]))
    assert (result.obj_value, result.feasible, result.sample.to_dict()) == (3.5, True, {"x": 1})
    assert (result.constraints.tolist(), result.variable_bounds.tolist(), str(result)) == ([], [True], "[1]")
    assert repr(result) == textwrap.dedent("""\
        OwnedResult {
            sample: SampleOwned {
                variable_names: [
                    "x",
                ],
                actual: [
                    Binary(
                        1,
                    ),
                ],
                var_indices: [
                    VarId(
                        0,
                    ),
                ],
            },
            obj_value: Some(
                3.5,
            ),
            constraint_satisfaction: Some(
                [],
            ),
            variable_bounds_satisfaction: Some(
                [
                    true,
                ],
            ),
            feasible: Some(
                true,
            ),
        }""")

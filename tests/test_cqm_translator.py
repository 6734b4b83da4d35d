"""Models to and from dimod's constrained quadratic models."""

import dimod
import pytest

from velmora import Model, Sense, Vtype
from velmora._core import errors
from velmora._core.translator import CqmTranslator, DwaveTranslator

b = dimod.Binary("b")
i = dimod.Integer("i", lower_bound=-2, upper_bound=2)
j = dimod.Integer("j", upper_bound=1)


@pytest.mark.parametrize("objective", [None, 0 * b + 4, -i * i + 3 * b * j - 1e-7 * i + 7])
def test_both_sides_judge_every_sample_alike(objective):
    cqm = dimod.CQM()
    if objective is not None:
        cqm.set_objective(objective)
    cqm.add_constraint(b + i + 1 <= 2, label="cap")
    cqm.add_constraint(-i * i + 2 * b * j >= -1)
    cqm.add_discrete(["u", "v"], label="choice")
    samples = dimod.ExactCQMSolver().sample_cqm(cqm)
    assert 0 < samples.record.is_feasible.sum() < len(samples)

    model = CqmTranslator.to_zu(cqm)
    back = CqmTranslator.from_zu(model)
    assert list(back.constraints) == list(cqm.constraints)
    results = model.evaluate(DwaveTranslator.to_zu(samples, env=model.environment)).results
    for result, row in zip(results, samples.data(sorted_by=None), strict=True):
        expected = (pytest.approx(row.energy, abs=1e-12), row.is_feasible)
        assert (result.obj_value, result.feasible) == expected
        assert (back.objective.energy(row.sample), back.check_feasible(row.sample)) == expected


def test_types_and_bounds_survive_and_a_maximum_becomes_a_minimum():
    cqm = dimod.CQM()
    cqm.set_objective(b * i + 2 * dimod.Real("r", lower_bound=-0.5, upper_bound=1e20) + 1)
    model = CqmTranslator.to_zu(cqm)
    assert {x.name: x.vtype for x in model.variables()} == {
        "b": Vtype.Binary,
        "i": Vtype.Integer,
        "r": Vtype.Real,
    }
    model.set_sense(Sense.Max)

    back = CqmTranslator.from_zu(model)
    assert back.objective.energy({"b": 1, "i": 2, "r": 0.25}) == -3.5
    for name in cqm.variables:
        for read in (dimod.CQM.vartype, dimod.CQM.lower_bound, dimod.CQM.upper_bound):
            assert read(back, name) == read(cqm, name)


def test_what_cannot_be_converted():
    with pytest.raises(TypeError, match=r"^Expected cqm to be of type CQM, received: <class 'str'>$"):
        CqmTranslator.to_zu("Minimize")
    model = Model()
    model.add_variable("s", Vtype.Spin)
    with pytest.raises(errors.TranslationError, match="LP files cannot contain variables of type SPIN"):
        CqmTranslator.from_zu(model)

"""A variable that a substitution removed stays removed, also once another variable has taken its slot."""

import math
import pickle
from types import SimpleNamespace

import pytest

import velmora as vl
from passes import run, sample_of, transformation
from velmora import Vtype, errors
from velmora.transformations import ActionType, BinarySpinPass
from velmora.translator import BqmTranslator, CqmTranslator, IbmTranslator, LpTranslator, QuboTranslator

GONE = r"^variable does not exists in environment$"


@pytest.fixture
def reused():
    """`x` removed and `z` in its slot; `old` and `old_c` were made of `x` before, and `holder` kept them."""
    model = vl.Model()
    x, y, w = (model.add_variable(name, Vtype.Integer) for name in "xyw")
    old, old_c, before = 2 * x + y, x + y <= 1, 3 * w
    holder = vl.Model(env=model.environment)
    holder.objective = old
    holder.add_constraint(old_c, "old")
    model.objective = before + y
    model.add_constraint(y + w <= 2, "kept")
    model.substitute(x, 1 * y)
    z = model.add_variable("z", Vtype.Integer)
    assert z.id == x.id
    solution = vl.Solution.from_dicts([{"y": 1, "w": 2, "z": 5}], env=model.environment)
    return SimpleNamespace(**locals())


STALE_USES = {
    "name": lambda s: s.x.name,
    "text": lambda s: str(s.x),
    "hash": lambda s: hash(s.x),
    "sum": lambda s: s.x + 1,
    "product": lambda s: 2 * s.x,
    "operand": lambda s: s.z * s.x,
    "power": lambda s: s.x**2,
    "inequality": lambda s: s.x <= 1,
    "identity": lambda s: s.x == s.z,
    "coefficient": lambda s: s.old.get_linear(s.x),
    "marked variable": lambda s: s.old.variables()[0].name,
    "sample value": lambda s: s.solution.samples[0][s.x],
    "new sample": lambda s: vl.Sample([1], [s.x]),
    "solution key": lambda s: vl.Solution.from_dicts([{s.x: 1}], env=s.model.environment),
    "ordering": lambda s: IbmTranslator.translate([[1, 1, 1]], [s.x], [0.0], [1], env=s.model.environment),
    "substitute target": lambda s: s.model.substitute(s.x, 1 * s.w),
    "substitute replacement": lambda s: s.model.substitute(s.w, s.old),
    "objective setter": lambda s: setattr(s.model, "objective", s.old),
    "set_objective": lambda s: s.model.set_objective(s.old + s.z),
    "constraints setter": lambda s: setattr(s.model, "constraints", s.holder.constraints),
    "add_constraint": lambda s: s.model.add_constraint(s.old_c),
    "constraint setter": lambda s: s.model.constraints.__setitem__("kept", s.old_c),
    "objective +=": lambda s: s.model.objective.__iadd__(s.old),
    "constraints +=": lambda s: s.model.constraints.__iadd__(s.old_c),
    "add_objective": lambda s: s.model.add_objective(s.old),
    "quicksum into the objective": lambda s: vl.quicksum([1 * s.y, s.old], start=s.model.objective),
    "expression evaluate": lambda s: s.old.evaluate(s.solution),
    "model evaluate": lambda s: s.holder.evaluate(s.solution),
    "evaluate_sample": lambda s: s.holder.evaluate_sample(s.solution.samples[0]),
    "violated_constraints": lambda s: s.holder.violated_constraints(s.solution.samples[0]),
    "holder substitute": lambda s: s.holder.substitute(s.z, 1 * s.w),
    "solution of a model": lambda s: vl.Solution.from_dicts([{"y": 1, "w": 2, "z": 5}], model=s.holder),
    # A blob holds no eras, so what it wrote of x would come back as z.
    "model blob": lambda s: s.holder.encode(),
    "pickled model": lambda s: pickle.dumps(s.holder),
    "expression blob": lambda s: s.old.encode(compress=False),
    "pickled expression": lambda s: pickle.dumps(s.old),
    "constraints blob": lambda s: s.holder.constraints.encode(),
    "pickled constraints": lambda s: pickle.dumps(s.holder.constraints),
}


@pytest.mark.parametrize("use", STALE_USES.values(), ids=STALE_USES.keys())
def test_what_meant_the_removed_variable_does_not_come_to_mean_its_successor(reused, use):
    before = reused.model.encode(), str(reused.holder)
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        use(reused)
    assert (reused.model.encode(), str(reused.holder)) == before


def test_what_was_made_after_the_removal_or_without_the_variable_means_what_it_says(reused):
    s = reused
    assert (s.z == s.model.get_variable("z"), s.z == s.x, s.z != s.x, s.z.name) == (True, False, True, "z")
    s.model.objective += s.before + 5 * s.z  # `before` was built before the removal, but not from x
    s.model.add_constraint(s.z - s.y >= 0, "new")
    assert s.model.evaluate(s.solution).obj_values.tolist() == [6 * 2 + 1 + 5 * 5]
    assert (s.solution.samples[0][s.z], (2 * s.z + s.y).evaluate(s.solution).tolist()) == (5, [11])

    s.model.substitute(s.w, 1 * s.z)
    assert [v.name for v in s.model.objective.variables()] == ["z", "y"]
    twin = s.model.deep_clone()
    twin.substitute(twin.get_variable("y"), 1 * twin.get_variable("z"))
    decoded = vl.Model.decode(s.model.encode())
    assert decoded.get_variable("z").name == "z"
    solution = vl.Solution.from_dicts([{"y": 1, "z": 5}], env=decoded.environment)
    assert [m.evaluate(solution).obj_values.tolist() for m in (s.model, decoded)] == [[56], [56]]


@pytest.mark.parametrize(("factors", "text"), [(1, "2 * x * w"), (2, "2 * x * y * w")])
def test_a_monomial_made_before_a_removal_multiplies_a_variable_made_after_it(factors, text):
    model = vl.Model()
    x, y, gone = (model.add_variable(name) for name in ["x", "y", "gone"])
    monomial = math.prod([x, y][:factors], start=2.0)
    model.substitute(gone, 1 * y)
    w = model.add_variable("w")
    product = monomial * w
    assert (str(product), [v.name for v in product.variables()]) == (text, [*"xy"[:factors], "w"])


def test_a_decoded_model_keeps_a_term_of_a_removed_variable_apart_from_its_successor():
    model = vl.Model()
    x, y = model.add_variable("x"), model.add_variable("y")
    model.objective = 2 * x + y
    vl.Model(env=model.environment).substitute(x, 1 * y)
    decoded = vl.Model.decode(model.encode())
    decoded.add_variable("q")
    solution = vl.Solution.from_dicts([{"q": 1, "y": 1}], env=decoded.environment)
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        decoded.evaluate(solution)
    decoded.objective = 2 * decoded.get_variable("q") + decoded.get_variable("y")
    assert decoded.evaluate(solution).obj_values.tolist() == [3]


def test_a_variable_that_a_pass_gives_another_type_stays_removed():
    kept = []

    def keep(model, cache):
        a = model.get_variable("a")
        kept.extend([a, 2 * a + 1])
        return model, ActionType.DidTransform

    ir = run(transformation("keep", run=keep), BinarySpinPass(Vtype.Spin, None))
    a, expression = kept
    model = ir.model
    before = model.encode()
    for use in [
        lambda: a.name,
        lambda: expression.variables()[0] + 1,
        lambda: model.add_objective(expression),
    ]:
        with pytest.raises(errors.VariableNotExistingError, match=GONE):
            use()
    assert model.encode() == before
    s_a = model.get_variable("s_a")
    model.add_objective(2 * s_a)
    assert model.evaluate(sample_of(model)).obj_values.tolist() == [1 + 1.5 + 3.5]


@pytest.mark.parametrize(
    "translate",
    [LpTranslator.from_zu, CqmTranslator.from_zu, QuboTranslator.from_zu, BqmTranslator.from_zu],
    ids=["lp", "cqm", "qubo", "bqm"],
)
def test_a_translator_refuses_a_held_term_of_a_removed_variable_also_once_its_slot_is_taken(translate):
    model = vl.Model()
    x, y, w = (model.add_variable(name) for name in "xyw")
    holder, kept = vl.Model(env=model.environment), vl.Model(env=model.environment)
    holder.objective = 3 * x * w + 2 * x + y
    kept.objective = 3 * y * w + w  # made before the removal too, but of other variables
    model.substitute(x, 1 * y)
    with pytest.raises(errors.TranslationError):
        translate(holder)
    model.add_variable("z")
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        translate(holder)
    assert translate(kept) is not None

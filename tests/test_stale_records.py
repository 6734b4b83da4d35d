"""A record made before a variable's slot was taken by another never answers for the newcomer."""

import itertools
import operator
import pickle
import random
import re
from types import SimpleNamespace

import pytest

import velmora as vl
from passes import run
from velmora import Vtype, errors
from velmora.transformations import BinarySpinPass
from velmora.translator import BqmTranslator, CqmTranslator, LpTranslator, QuboTranslator

GONE = r"^variable does not exists in environment$"
VTYPES = [Vtype.Integer, Vtype.Binary, Vtype.Spin, Vtype.Real]


@pytest.fixture(params=VTYPES, ids=str)
def taken(request):
    """`z` takes the slot of `x`; `old`, `old_c` and `holder` were made of x before its removal, `ghostly` and
    `decoded` while its slot stood empty."""
    vtype = request.param
    model = vl.Model()
    x, y, w = (model.add_variable(name, vtype) for name in "xyw")
    old, old_c, clean = 2 * x + y, x + y <= 1, 3 * w + y
    sol = vl.Solution.from_dicts([{"x": 1, "y": 1, "w": 1}], env=model.environment)
    holder = vl.Model(env=model.environment)
    holder.objective = old
    holder.add_constraint(old_c, "old")
    model.objective = clean
    model.substitute(x, 1 * y)
    ghostly = vl.Model(env=model.environment)
    ghostly.objective = old
    blob = ghostly.encode()
    empty_repr = repr(holder)
    z = model.add_variable("z", vtype)
    assert z.id == x.id
    decoded = vl.Model.decode(blob)
    q = decoded.add_variable("q", vtype)
    fresh = vl.Solution.from_dicts([{"z": 1, "y": 1, "w": 1}], env=model.environment)
    twin = vl.Model(env=model.environment)
    twin.objective = 2 * z + y
    twin.add_constraint(z + y <= 1, "old")
    return SimpleNamespace(**locals())


STALE_USES = {
    # Expressions
    "substitute": lambda s: s.old.substitute(s.z, 1 * s.w),
    "substitute by it": lambda s: (1 * s.w).substitute(s.w, s.old),
    "separate": lambda s: s.old.separate([s.z]),
    "get_linear": lambda s: s.old.get_linear(s.z),
    "get_quadratic": lambda s: s.old.get_quadratic(s.z, s.y),
    "get_higher_order": lambda s: s.old.get_higher_order([s.z, s.y, s.w]),
    "is_equal": lambda s: s.old.is_equal(2 * s.z + s.y),
    "equal_contents": lambda s: s.old.equal_contents(2 * s.z + s.y),
    "is_equal of the other": lambda s: (2 * s.z + s.y).is_equal(s.old),
    "degree": lambda s: s.old.degree(),
    "has_quadratic": lambda s: s.old.has_quadratic(),
    "has_higher_order": lambda s: s.old.has_higher_order(),
    "is_constant": lambda s: s.old.is_constant(),
    "variables": lambda s: s.old.variables(),
    "items": lambda s: s.old.items(),
    "linear_items": lambda s: s.old.linear_items(),
    "sum with a number": lambda s: s.old + 1,
    "number plus it": lambda s: 1 + s.old,
    "sum with a variable": lambda s: s.old + s.z,
    "sum with an expression": lambda s: s.old + 2 * s.z,
    "added to an expression": lambda s: 2 * s.z + s.old,
    "difference": lambda s: s.old - s.w,
    "from a number": lambda s: 1 - s.old,
    "product with a variable": lambda s: s.old * s.z,
    "product with a number": lambda s: s.old * 2,
    "negation": lambda s: -s.old,
    "power": lambda s: s.old**2,
    "inequality": lambda s: s.old <= 1,
    "equation": lambda s: s.old == 1,
    "new constraint": lambda s: vl.Constraint(s.old, 1, vl.Comparator.Le),
    "in-place sum": lambda s: operator.iadd(s.old, 1),
    "in-place sum of an expression": lambda s: operator.iadd(s.old, 1 * s.w),
    "in-place product": lambda s: operator.imul(s.old, 2),
    "in-place difference": lambda s: operator.isub(s.old, s.w),
    "quicksum": lambda s: vl.quicksum([s.old, 1 * s.y]),
    "quicksum from it": lambda s: vl.quicksum([1 * s.y], start=s.old),
    "deep_clone_many": lambda s: vl.Expression.deep_clone_many([s.old]),
    "evaluate": lambda s: s.old.evaluate(s.fresh),
    "expression blob": lambda s: s.old.encode(),
    "pickled expression": lambda s: pickle.dumps(s.old),
    # Constraints and collections
    "constraint equality": lambda s: s.old_c == (s.z + s.y <= 1),
    "collection equality": lambda s: s.holder.constraints == s.twin.constraints,
    "collection equal_contents": lambda s: s.twin.constraints.equal_contents(s.holder.constraints),
    "collection items": lambda s: list(s.holder.constraints.items()),
    "collection blob": lambda s: s.holder.constraints.encode(),
    "into a collection": lambda s: vl.ConstraintCollection().add_constraint(s.old_c),
    "collection +=": lambda s: vl.ConstraintCollection().__iadd__(s.old_c),
    "collection setitem": lambda s: s.twin.constraints.__setitem__("old", s.old_c),
    # Models, also one that took in a term while the slot stood empty, and a decoded copy of that
    "model equality": lambda s: s.holder == s.twin,
    "model equal_contents": lambda s: s.twin.equal_contents(s.holder),
    "model hash": lambda s: hash(s.holder),
    "model blob": lambda s: s.ghostly.encode(),
    "pickled model": lambda s: pickle.dumps(s.ghostly),
    "deep_clone": lambda s: s.ghostly.deep_clone(),
    "active variables": lambda s: s.ghostly.variables(active=True),
    "num_variables": lambda s: s.ghostly.num_variables,
    "vtypes": lambda s: s.ghostly.vtypes(),
    "get_specs": lambda s: s.ghostly.get_specs(),
    "model evaluate": lambda s: s.ghostly.evaluate(s.fresh),
    "objective +=": lambda s: s.ghostly.objective.__iadd__(s.z),
    "objective -=": lambda s: s.ghostly.objective.__isub__(s.z),
    "add_objective": lambda s: s.ghostly.add_objective(1 * s.z),
    "quicksum into the objective": lambda s: vl.quicksum([1 * s.z], start=s.ghostly.objective),
    "objective coefficient": lambda s: s.ghostly.objective.get_linear(s.z),
    "model substitute": lambda s: s.ghostly.substitute(s.z, 1 * s.w),
    "pass": lambda s: run(BinarySpinPass(Vtype.Spin, None), model=s.ghostly),
    "lp": lambda s: LpTranslator.from_zu(s.ghostly),
    "cqm": lambda s: CqmTranslator.from_zu(s.ghostly),
    "qubo": lambda s: QuboTranslator.from_zu(s.ghostly),
    "bqm": lambda s: BqmTranslator.from_zu(s.ghostly),
    "decoded coefficient": lambda s: s.decoded.objective.get_linear(s.q),
    "decoded substitute": lambda s: s.decoded.objective.substitute(s.q, 0),
}


def _state(s):
    return (
        s.model.encode(),
        s.twin.encode(),
        str(s.old),
        str(s.old_c),
        str(s.holder),
        str(s.ghostly),
        str(s.decoded),
    )


@pytest.mark.parametrize("use", STALE_USES.values(), ids=STALE_USES.keys())
def test_every_use_of_a_stale_record_raises_and_changes_nothing(taken, use):
    before = _state(taken)
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        use(taken)
    assert _state(taken) == before


def test_a_stale_record_prints_the_removed_variable_as_an_empty_slot(taken):
    s = taken
    ghost = ("2 * GHOST_VAR + y", "GHOST_VAR + y <= 1", "2 * GHOST_VAR + y", "old: GHOST_VAR + y <= 1")
    assert (str(s.old), str(s.old_c), str(s.decoded.objective), str(s.holder.constraints)) == ghost
    for model in (s.holder, s.ghostly, s.decoded):
        assert str(model).split("\n")[2] == "  2 * GHOST_VAR + y"
    for text in (repr(s.holder), repr(s.old), repr(s.old_c), repr(s.ghostly.objective)):
        assert "GHOST_VAR" in text and '"z"' not in text.split("Environment")[0]
    ghost_repr = (
        "Model(name=unnamed, sense=Minimize, objective=2 GHOST_VAR + y, constraints=[GHOST_VAR + y <= 1])"
    )
    assert (repr(s.holder), s.empty_repr) == (ghost_repr, ghost_repr)
    # What the fresh records print is as it was.
    assert (str(s.twin.objective), str(s.model.objective)) == ("2 * z + y", "y + 3 * w")


def test_a_sample_serves_a_handle_only_from_the_column_of_its_own_variable(taken):
    s = taken
    sample = s.sol.samples[0]
    with pytest.raises(ValueError, match=r"^unknown variable name: 'z'$") as by_handle:
        sample[s.z]
    with pytest.raises(ValueError, match=r"^unknown variable name: 'z'$"):
        sample["z"]
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        sample[s.x]
    assert (by_handle.type, sample[s.y], sample[s.w], s.fresh.samples[0][s.z]) == (ValueError, 1, 1, 1)


WAYS_IN = {
    "objective setter": lambda target, e, s: setattr(target, "objective", e),
    "set_objective": lambda target, e, s: target.set_objective(e),
    "add_objective": lambda target, e, s: target.add_objective(e),
    "objective +=": lambda target, e, s: target.objective.__iadd__(e),
    "constraint": lambda target, e, s: target.add_constraint(vl.Constraint(e, 1, vl.Comparator.Le)),
    "quicksum": lambda target, e, s: vl.quicksum([e], start=target.objective),
    "substitute": lambda target, e, s: target.substitute(s.w, e),
}


@pytest.mark.parametrize("enter", WAYS_IN.values(), ids=WAYS_IN.keys())
def test_nothing_that_a_stale_record_hands_out_enters_a_model(taken, enter):
    s = taken
    for expression in [s.old, s.holder.objective, s.ghostly.objective, s.decoded.objective]:
        target = vl.Model(env=s.model.environment)
        before = target.encode()
        with pytest.raises(errors.VariableNotExistingError, match=GONE):
            enter(target, expression, s)
        assert target.encode() == before
    before = s.model.encode()
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        s.model.add_constraint(s.old_c)
    with pytest.raises(errors.VariableNotExistingError, match=GONE):
        s.model.constraints = s.holder.constraints
    assert s.model.encode() == before


def test_records_of_other_slots_and_of_the_new_variable_are_untouched(taken):
    s = taken
    assert s.clean.equal_contents(3 * s.w + s.y) and s.clean.get_linear(s.w) == 3
    assert (s.twin.objective.get_linear(s.z), (s.clean + s.z).equal_contents(s.y + 3 * s.w + s.z)) == (
        2,
        True,
    )
    s.model.objective += s.clean + 2 * s.z
    assert s.model.evaluate(s.fresh).obj_values.tolist() == [2 * (3 + 1) + 2]
    assert vl.Model.decode(s.twin.encode()).equal_contents(s.twin)


def _kept():
    """`a`'s slot stays empty while `d` takes `c`'s; `old` and `keep` were made of a and b before."""
    m = vl.Model()
    a, b, c, e = (m.add_variable(name) for name in "abce")
    keep = vl.Model(env=m.environment)
    keep.objective = 5 * a + b
    old = 5 * a + b
    m.substitute(a, 1 * e)
    m.substitute(c, 1 * e)
    d = m.add_variable("d")
    assert d.id == c.id
    return SimpleNamespace(**locals())


def _into_objective(s, change):
    change(s.keep)
    return s.keep.objective


def _add_to_objective(s):
    s.keep.objective += s.d
    return s.keep.objective


# Each mark keeps the meaning of the operand that brought it: a's, still empty, is a ghost, d is d.
WITH_A_GHOST = {
    "sum": (lambda s: s.old + s.d, "5 * GHOST_VAR + b + d", [("d", 1.0)]),
    "sum with an expression": (
        lambda s: s.old + (2 * s.d + s.e),
        "5 * GHOST_VAR + b + 2 * d + e",
        [("d", 2.0)],
    ),
    "product": (lambda s: s.old * s.d, "5 * GHOST_VAR * d + b * d", [(("b", "d"), 1.0)]),
    "substitute": (lambda s: s.old.substitute(s.b, 1 * s.d), "5 * GHOST_VAR + d", [("d", 1.0)]),
    "model substitute": (
        lambda s: _into_objective(s, lambda k: k.substitute(s.b, 1 * s.d)),
        "5 * GHOST_VAR + d",
        [("d", 1.0)],
    ),
    "objective +=": (
        _add_to_objective,
        "5 * GHOST_VAR + b + d",
        [("d", 1.0)],
    ),
    "quicksum into the objective": (
        lambda s: vl.quicksum([s.d, 2], start=s.keep.objective),
        "5 * GHOST_VAR + b + d + 2",
        [("d", 1.0)],
    ),
}


@pytest.mark.parametrize("case", WITH_A_GHOST.values(), ids=WITH_A_GHOST.keys())
def test_a_ghost_combined_with_a_newcomer_stays_fresh_until_its_slot_is_taken(case):
    make, text, coefficients = case
    s = _kept()
    result = make(s)
    assert str(result) == text
    for names, coefficient in coefficients:
        if isinstance(names, tuple):
            assert result.get_quadratic(*(getattr(s, n) for n in names)) == coefficient
        else:
            assert result.get_linear(getattr(s, names)) == coefficient
    target = vl.Model(env=s.m.environment)
    target.objective = 1 * result
    target.encode()
    s.keep.encode()
    # Once another variable takes a's slot, the ghost's term would stand for it.
    while s.m.add_variable(f"f{len(s.m.environment.variables())}").id != s.a.id:
        pass
    for use in (result.degree, target.encode, lambda: result.get_linear(s.d)):
        with pytest.raises(errors.VariableNotExistingError, match=GONE):
            use()
    assert str(result) == text


def test_whether_a_model_is_stale_depends_on_its_state_alone():
    answers = []
    for checks_first in (False, True):
        s = _kept()
        if checks_first:
            s.keep.encode()
        s.keep.objective += s.d
        answers.append(s.keep.encode())
        s.m.add_variable("f")
        with pytest.raises(errors.VariableNotExistingError, match=GONE):
            s.keep.encode()
    assert answers[0] == answers[1]


def test_a_record_decoded_or_passed_beside_an_empty_slot_means_the_variables_of_today():
    m = vl.Model()
    x, y, w = (m.add_variable(n, Vtype.Integer) for n in "xyw")
    old = 2 * x + w
    m.substitute(x, 1 * w)
    m.substitute(y, 1 * w)
    z = m.add_variable("z", Vtype.Integer)
    other = vl.Model()
    a, b = other.add_variable("a", Vtype.Integer), other.add_variable("b", Vtype.Integer)
    decoded = vl.Expression.decode((5 * a + b).encode(), env=m.environment)
    assert str(decoded + 0) == "5 * GHOST_VAR + z" and decoded.get_linear(z) == 1.0
    again = vl.Expression.decode((old + z).encode(), env=m.environment)
    assert str(again) == "2 * GHOST_VAR + z + w" and again.get_linear(z) == 1.0

    m = vl.Model()
    x, y, w = (m.add_variable(n) for n in "xyw")
    holder = vl.Model(env=m.environment)
    holder.objective = 1 * w
    holder.add_constraint(2 * x + y <= 1, "c")
    m.substitute(x, 1 * w)
    spins = run(BinarySpinPass(Vtype.Spin, None), model=holder).model
    assert repr(spins).endswith("constraints=[2 * GHOST_VAR - 0.5 * s_y + 0.5 <= 1])")
    assert hash(spins) == hash(spins.deep_clone())


def test_removals_and_reuse_in_a_random_walk_agree_with_a_reference():
    """A reference counts the variables that each slot held: a mark is stale once its slot holds a later one
    than the mark was made of, and prints as an empty slot unless it holds that one still."""
    rng = random.Random(23)
    model = vl.Model()
    keeper = model.add_variable("keeper", Vtype.Real)
    live, held, names, serial = {}, {}, {}, itertools.count()
    records = []  # (expression, {(slot, number of the variable it held)})
    holder, holder_marks = vl.Model(env=model.environment), set()

    def add():
        v = model.add_variable(f"v{next(serial)}", Vtype.Real)
        held[v.id] = held.get(v.id, 0) + 1
        live[v.id], names[v.id] = v, v.name

    def is_stale(marks):
        return any(slot in live and held[slot] != number for slot, number in marks)

    def expect(marks, make, *operands):
        if not is_stale(marks):
            return make(*operands)
        with pytest.raises(errors.VariableNotExistingError, match=GONE):
            make(*operands)
        return None

    def enter(model, expression):
        model.objective += expression

    for _ in range(4):
        add()
    for _ in range(300):
        step = rng.randrange(7)
        if step == 0 or len(live) < 2:
            add()
        elif step == 1:
            slot = rng.choice(sorted(live))
            model.substitute(live.pop(slot), 1 * keeper)
        elif step == 2:
            v = live[rng.choice(sorted(live))]
            records.append((1.5 * v, {(v.id, held[v.id])}))
        elif step == 3 and records:
            (left, left_marks), (right, right_marks) = rng.choice(records), rng.choice(records)
            marks = left_marks | right_marks
            if (result := expect(marks, operator.add, left, right)) is not None:
                records.append((result, marks))
        elif step == 4 and records:
            expression, marks = rng.choice(records)
            v = live[rng.choice(sorted(live))]
            marks = marks | {(v.id, held[v.id])}
            if (result := expect(marks, operator.mul, expression, v)) is not None:
                records.append((result, marks))
        elif step == 5 and records:
            expression, marks = rng.choice(records)
            combined = holder_marks | marks
            expect(combined, enter, holder, expression)
            if not is_stale(combined):
                holder_marks = combined
        elif step == 6:
            expect(holder_marks, holder.encode)
        records = records[-40:]
        for expression, marks in records:
            expect(marks, expression.degree)
            shown = {names[slot] if slot in live and held[slot] == n else "GHOST_VAR" for slot, n in marks}
            assert set(re.findall(r"[A-Za-z_]\w*", str(expression))) == shown

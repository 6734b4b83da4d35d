"""A random walk through the public API with aliased operands, live views, removed variables, foreign
environments, wrong types and callbacks that call back into the objects in use. Every call returns or raises
an ordinary error; none faults."""

import copy
import math
import pickle

import numpy as np
import pytest
from hypothesis import HealthCheck, settings
from hypothesis import strategies as st
from hypothesis.stateful import RuleBasedStateMachine, invariant, precondition, rule

import velmora as vl
from velmora import errors
from velmora.transformations import (
    ActionType,
    BinarySpinPass,
    ChangeSensePass,
    IfElsePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
    TransformationOutcome,
    TransformationPass,
)
from velmora.translator import LpTranslator

VTYPES = [vl.Vtype.Binary, vl.Vtype.Spin, vl.Vtype.Integer, vl.Vtype.Real]
NAMES = ["x", "y", "z", "x", "größe", "", "1x", "inf", None, 3]
WRONG = [None, "x", [1], {}, object(), 1j, b"\x00"]
NUMBERS = [0, 1, -2.5, 1e300, math.inf, np.float64(0.5), np.int64(3), True]
# Beyond this many terms a product would grow without bound.
SMALL = 12


class Reentrant:
    """A number whose conversion changes a model on the way."""

    def __init__(self, model):
        self.model = model

    def __float__(self):
        self.model.objective += 1
        return 1.0

    def __index__(self):
        self.model.add_constraint(self.model.objective <= 1)
        return 1

    __int__ = __index__


class Fault(AssertionError):
    pass


def attempt(call, *arguments, **keywords):
    """The result, or None for an ordinary error; a fault fails the test."""
    try:
        return call(*arguments, **keywords)
    except (errors.InternalPanicError, SystemError) as fault:
        raise Fault(f"{getattr(call, '__qualname__', call)}: {fault!r}") from fault
    except Exception as error:
        if type(error).__name__ == "PanicException":
            raise Fault(repr(error)) from error
        return None


def size(operand):
    return len(list(operand.items())) if isinstance(operand, vl.Expression) else 1


class ApiWalk(RuleBasedStateMachine):
    def __init__(self):
        super().__init__()
        self.models = [vl.Model("first", vl.Sense.Max), vl.Model("second")]
        self.foreign = vl.Environment()
        self.variables = [
            model.add_variable(name, vtype, *([-3, 5] if vtype == vl.Vtype.Integer else []))
            for model in self.models
            for name, vtype in zip("abcd", VTYPES, strict=True)
        ] + [vl.Variable("f", env=self.foreign)]
        self.expressions = [vl.Expression.const(1.5, self.foreign)]
        self.constraints = []
        self.solutions = []

    def operands(self):
        views = [model.objective for model in self.models]
        lefts = [c.lhs for c in self.constraints[-3:]]
        return self.variables + self.expressions + views + lefts

    def operand(self, data):
        return data.draw(st.sampled_from([*self.operands(), *NUMBERS, *WRONG, Reentrant(self.model(data))]))

    def model(self, data):
        return data.draw(st.sampled_from(self.models))

    def keep(self, value):
        if isinstance(value, vl.Expression | vl.Variable):
            self.expressions.append(value)
        elif isinstance(value, vl.Constraint):
            self.constraints.append(value)
        elif isinstance(value, vl.Solution):
            self.solutions.append(value)
        elif isinstance(value, vl.Model):
            self.models.append(value)
        for pool in (self.expressions, self.constraints, self.solutions, self.models):
            del pool[2:-12]

    @rule(data=st.data(), op=st.sampled_from(["+", "-", "*", "neg", "**", "==", "<=", ">=", "/"]))
    def combine(self, data, op):
        a, b = self.operand(data), self.operand(data)
        if op in "*/**" and size(a) * size(b) > SMALL:
            return
        exponent = data.draw(st.sampled_from([0, 1, 2, 3, -1, 2.0, "2"]))
        compute = {
            "+": lambda: a + b,
            "-": lambda: a - b,
            "*": lambda: a * b,
            "neg": lambda: -a,
            "**": lambda: a**exponent,
            "==": lambda: a == b,
            "<=": lambda: a <= b,
            ">=": lambda: b >= a,
            "/": lambda: a / b,
        }[op]
        with np.errstate(all="ignore"):
            self.keep(attempt(compute))

    @rule(data=st.data(), op=st.sampled_from(["+=", "-=", "*="]))
    def in_place(self, data, op):
        """Often on a model's objective, and often with the target on both sides."""
        target = data.draw(st.sampled_from(self.operands()))
        other = data.draw(st.sampled_from([target, self.operand(data)]))
        if op == "*=" and size(target) * size(other) > SMALL:
            return

        def update():
            nonlocal target
            if op == "+=":
                target += other
            elif op == "-=":
                target -= other
            else:
                target *= other
            return target

        self.keep(attempt(update))

    @rule(data=st.data(), how=st.sampled_from(["assign", "set", "add", "sense"]))
    def objective(self, data, how):
        model, operand = self.model(data), self.operand(data)
        if how == "assign":
            attempt(setattr, model, "objective", operand)
        elif how == "set":
            attempt(model.set_objective, operand, data.draw(st.sampled_from([None, vl.Sense.Max, 1])))
        elif how == "add":
            attempt(model.add_objective, data.draw(st.sampled_from([model.objective, operand])))
        else:
            attempt(model.set_sense, data.draw(st.sampled_from([vl.Sense.Min, vl.Sense.Max, 0])))

    @rule(data=st.data())
    def add_variable(self, data):
        model = self.model(data)
        add = data.draw(st.sampled_from([model.add_variable, model.add_variable_with_fallback]))
        vtype = data.draw(st.sampled_from([*VTYPES, None, 7]))
        bounds = data.draw(st.sampled_from([[], [-1, 4], [2, 1], [vl.Unbounded, None], ["a", 1]]))
        variable = attempt(add, data.draw(st.sampled_from(NAMES)), vtype, *bounds)
        if variable is not None:
            self.variables.append(variable)

    @precondition(lambda self: self.constraints)
    @rule(data=st.data(), how=st.sampled_from(["add", "+=", "+=name", "set", "remove", "get", "lone"]))
    def constraints_of(self, data, how):
        model = self.model(data)
        constraint = data.draw(st.sampled_from(self.constraints + WRONG[:2]))
        name = data.draw(st.sampled_from(NAMES))
        key = data.draw(st.sampled_from([0, -1, 5, "c0", "x", 1.5, Reentrant(model)]))
        view = model.constraints
        if how == "add":
            attempt(model.add_constraint, constraint, name)
        elif how == "+=":
            attempt(view.__iadd__, data.draw(st.sampled_from([constraint, view[0] if len(view) else None])))
        elif how == "+=name":
            attempt(view.__iadd__, (constraint, name))
        elif how == "set":
            attempt(view.__setitem__, key, data.draw(st.sampled_from([constraint, attempt(view.get, 0)])))
        elif how == "remove":
            attempt(view.remove, key)
        elif how == "get":
            self.keep(attempt(view.__getitem__, key))
        else:
            collection = vl.ConstraintCollection()
            attempt(collection.add_constraint, constraint, name)
            attempt(collection.__iadd__, constraint)
            attempt(setattr, model, "constraints", data.draw(st.sampled_from([collection, view, None])))

    @rule(data=st.data())
    def substitute(self, data):
        """Substitution in a model removes the variable from its environment."""
        target = data.draw(st.sampled_from(self.variables + WRONG[:2]))
        replacement = self.operand(data)
        if size(replacement) > SMALL:
            return
        if data.draw(st.booleans()):
            attempt(self.model(data).substitute, target, replacement)
        else:
            expression = data.draw(st.sampled_from(self.operands()))
            self.keep(attempt(getattr(expression, "substitute", None), target, replacement))

    @rule(data=st.data())
    def inspect(self, data):
        operand = data.draw(st.sampled_from(self.operands()))
        variable = data.draw(st.sampled_from(self.variables))
        for read in (str, repr, hash, lambda v: (v.name, v.vtype, v.bounds, v.id)):
            attempt(read, variable)
        for read in ("items", "variables", "linear_items", "quadratic_items", "higher_order_items", "degree"):
            attempt(
                lambda name=read: list(getattr(operand, name)()) if name != "degree" else operand.degree()
            )
        for read in (
            str,
            repr,
            lambda e: e.get_linear(variable),
            lambda e: e.get_quadratic(variable, variable),
        ):
            attempt(read, operand)
        attempt(lambda: operand.separate([variable]))
        attempt(lambda: operand.is_equal(data.draw(st.sampled_from(self.operands()))))
        attempt(lambda: vl.utils.quicksum(self.operands()[-4:]))
        model = self.model(data)
        for read in (
            str,
            repr,
            hash,
            lambda m: m.variables(data.draw(st.sampled_from([None, True, False]))),
            lambda m: m.vtypes(),
            lambda m: m.satisfies(m.get_specs()),
            lambda m: [str(c) for c in m.constraints],
            lambda m: list(m.constraints.items()),
            lambda m: m.environment.variables(),
            lambda m: m.equal_contents(self.model(data)),
            lambda m: m == self.model(data),
        ):
            attempt(read, model)

    def some_solution(self, data, model):
        assignment = {
            x: data.draw(st.sampled_from([0, 1, -1, 2, 0.5, "a"]))
            for x in attempt(model.variables) or []
            if data.draw(st.integers(0, 9)) > 0
        }
        counts = data.draw(st.sampled_from([None, [1, 2], [3]]))
        return attempt(vl.Solution.from_dicts, [assignment, assignment], model=model, counts=counts)

    @rule(data=st.data())
    def evaluate(self, data):
        model = self.model(data)
        solution = self.some_solution(data, model) or data.draw(st.sampled_from(self.solutions + WRONG[:1]))
        self.keep(solution)
        self.keep(attempt(model.evaluate, solution))
        attempt(lambda: data.draw(st.sampled_from(self.operands())).evaluate(solution))
        attempt(lambda: model.evaluate_sample(solution.samples[0]))
        attempt(lambda: model.violated_constraints(solution.samples[-1]))

    @precondition(lambda self: self.solutions)
    @rule(data=st.data(), reenter=st.sampled_from(["read", "filter", "remove", "model", "raise", "wrong"]))
    def filter_reentering(self, data, reenter):
        solution = data.draw(st.sampled_from(self.solutions))
        model = self.model(data)

        def predicate(result):
            if reenter == "read":
                return len(solution) > 0 and solution.print() != "" and result.feasible is not False
            if reenter == "filter":
                return len(attempt(solution.filter, lambda inner: True) or []) > 0
            if reenter == "remove":
                attempt(solution.remove_var, data.draw(st.sampled_from(solution.variable_names or ["a"])))
                return True
            if reenter == "model":
                attempt(model.evaluate, solution)
                model.objective += 1
                return True
            if reenter == "raise":
                raise KeyError("inside")
            return "yes"

        self.keep(attempt(solution.filter, predicate))

    @precondition(lambda self: self.solutions)
    @rule(data=st.data())
    def solution_reads(self, data):
        solution = data.draw(st.sampled_from(self.solutions))
        index = data.draw(st.sampled_from([0, 1, -1, 9, Reentrant(self.model(data))]))
        for read in (
            str,
            repr,
            len,
            lambda s: s.print(data.draw(st.sampled_from(["row", "column", "diagonal"])), max_line_length=20),
            lambda s: [str(r) for r in s],
            lambda s: s[index].sample.to_dict(),
            lambda s: s.samples.tolist(),
            lambda s: (s.best(), s.best_sample_idx, s.obj_values, s.counts),
            lambda s: (s.expectation_value(), s.cvar(0.5), s.feasibility_ratio()),
            lambda s: s.highest_constraint_violations(),
            lambda s: s.filter_feasible(),
            lambda s: s.add_var(data.draw(st.sampled_from(["a", "new"])), [1, 0], vl.Vtype.Binary),
            lambda s: s.remove_var(data.draw(st.sampled_from(self.variables))),
        ):
            attempt(read, solution)

    @rule(data=st.data())
    def encode(self, data):
        subject = data.draw(
            st.sampled_from(
                [
                    self.model(data),
                    self.model(data).objective,
                    self.model(data).constraints,
                    self.model(data).environment,
                    self.foreign,
                    *self.solutions[-2:],
                ]
            )
        )
        blob = attempt(
            subject.encode, data.draw(st.booleans()), data.draw(st.sampled_from([None, 1, -3, 99]))
        )
        if blob is None:
            return
        blob = data.draw(st.sampled_from([blob, blob[:-3], blob[:5] + b"\xff" + blob[6:]]))
        if isinstance(subject, vl.Expression | vl.ConstraintCollection):
            env = data.draw(st.sampled_from([self.model(data).environment, self.foreign, vl.Environment()]))
            attempt(type(subject).decode, blob, env)
        else:
            self.keep(attempt(type(subject).decode, blob))
        attempt(lambda: pickle.loads(pickle.dumps(subject)))
        attempt(copy.deepcopy, subject)

    @rule(data=st.data())
    def lp_text(self, data):
        text = attempt(LpTranslator.from_zu, self.model(data))
        if text is not None:
            self.keep(attempt(LpTranslator.to_zu, text))

    @rule(data=st.data(), reenter=st.sampled_from(["read", "mutate", "nested", "raise", "wrong"]))
    def passes(self, data, reenter):
        model = self.model(data)
        walk = self

        def condition(cache):
            if reenter == "read":
                return str(model) != "" and cache.max_bias() is None
            if reenter == "mutate":
                attempt(model.add_constraint, walk.variables[0] <= 1)
                model.objective += 1
                return True
            if reenter == "nested":
                return attempt(PassManager([ChangeSensePass(vl.Sense.Max)]).run, model) is not None
            if reenter == "raise":
                raise ValueError("inside")
            return None

        class Rewrite(TransformationPass):
            name = "rewrite"
            requires = ()
            invalidates = ()

            def run(self, given, cache):
                attempt(given.add_constraint, walk.variables[-1] >= 0)
                attempt(model.set_objective, model.objective)
                return TransformationOutcome(given, ActionType.DidTransform)

            def backwards(self, solution, cache):
                attempt(solution.remove_var, "a")
                return solution

        vtype = data.draw(st.sampled_from([vl.Vtype.Binary, vl.Vtype.Spin]))
        chosen = data.draw(
            st.lists(
                st.sampled_from(
                    [
                        ChangeSensePass(vl.Sense.Max),
                        BinarySpinPass(vtype, None),
                        MaxBiasAnalysis(),
                        Rewrite(),
                        IfElsePass([], condition, Pipeline([Rewrite()]), Pipeline([])),
                    ]
                ),
                max_size=3,
            )
        )
        manager = PassManager(chosen)
        ir = attempt(manager.run, model)
        if ir is None:
            return
        attempt(lambda: (str(ir.model), list(ir.execution_log), ir.cache.if_else_info()))
        solution = self.some_solution(data, ir.model)
        self.keep(attempt(manager.backwards, solution, ir))

    @rule(data=st.data())
    def active_environment(self, data):
        environment = data.draw(st.sampled_from([self.foreign, self.model(data).environment]))
        with environment:
            attempt(lambda: environment.__enter__())
            self.keep(attempt(vl.Variable, data.draw(st.sampled_from(NAMES))))
            self.keep(attempt(vl.Expression))
            self.keep(attempt(vl.Model))

    @rule(data=st.data())
    def clone(self, data):
        model = self.model(data)
        self.keep(attempt(model.deep_clone))
        self.keep(attempt(copy.copy, model))
        self.keep(attempt(vl.Expression.deep_clone_many, [model.objective, *self.expressions[-2:]]))

    @rule(data=st.data(), vtype=st.sampled_from(VTYPES))
    def take_a_slot(self, data, vtype):
        """A new variable takes the slot that the last removal emptied, which makes what marked the removed
        variable there stale."""
        model = self.model(data)
        self.reused = getattr(self, "reused", 0) + 1
        self.keep(attempt(model.add_variable, f"n{self.reused}", vtype))

    @invariant()
    def records_print(self):
        """A removed variable's handle refuses to print, but whatever holds its terms prints them."""
        records = [*self.expressions, *self.constraints, *self.models, *self.operands()]
        for record in records:
            if not isinstance(record, vl.Variable):
                assert attempt(str, record) is not None and attempt(repr, record) is not None

    @invariant()
    def models_print_and_survive_encoding(self):
        """A decoded model hashes as its source. It prints as its source too, unless a substitution left a
        constant on a left side, which the decoder moves to the right; terms with a zero coefficient are not
        stored, so from the first decoded model on the texts and contents hold exactly. A stale model is
        refused by all three."""
        for model in self.models:
            text = attempt(str, model)
            try:
                blob = model.encode()
            except errors.VariableNotExistingError:
                for use in (hash, vl.Model.deep_clone, lambda m: m == m):
                    with pytest.raises(errors.VariableNotExistingError):
                        use(model)
                continue
            back = attempt(vl.Model.decode, blob)
            assert text is not None and back is not None
            assert hash(back) == hash(model)
            if all(constraint.lhs.get_offset() == 0 for constraint in model.constraints):
                assert str(back) == text
            again = vl.Model.decode(back.encode())
            assert str(again) == str(back)
            assert "NaN" in text or again.equal_contents(back)


ApiWalk.TestCase.settings = settings(
    max_examples=60,
    stateful_step_count=30,
    deadline=None,
    suppress_health_check=[HealthCheck.too_slow, HealthCheck.filter_too_much],
)
test_api_walk = ApiWalk.TestCase

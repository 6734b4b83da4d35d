"""A call that takes several inputs and fails at a later one leaves everything as it was."""

import numpy as np
import pytest

import velmora as vl
from velmora import errors

DIFFERENT_ENVS = (errors.VariablesFromDifferentEnvsError, "^operation on two variables from different")


def solution_case(call):
    def make(env, x, y, foreign):
        solution = vl.Solution.from_dicts([{"x": 1, "y": 0}, {"x": 0, "y": 1}], env=env)
        return solution.encode, lambda: call(solution, env, y)

    return make


def constraints_case(call, view, of_another_environment=False):
    def make(env, x, y, foreign):
        model = vl.Model(env=env)
        collection = model.constraints if view else vl.ConstraintCollection()
        collection += x <= 1
        constraint = (foreign if of_another_environment else y) >= 1
        return lambda: (collection.encode(), constraint.name), lambda: call(model, collection, constraint)

    return make


def objective_case(items):
    def make(env, x, y, foreign):
        model = vl.Model(env=env)
        model.objective = 2 * x + 1
        return model.encode, lambda: vl.quicksum(items(x, y, foreign), model.objective)

    return make


def raising_after(*items):
    yield from items
    raise ValueError("no more")


def mixed(constraint):
    """A collection whose second constraint is of another environment than the first."""
    collection = vl.ConstraintCollection()
    collection += constraint
    collection += vl.Variable("f", env=vl.Environment()) <= 1
    return collection


def add_in_place(collection, item):
    collection += item


def removed_variable(env, replacement):
    variable = vl.Variable("gone", env=env)
    vl.Model(env=env).substitute(variable, replacement)
    return variable


CASES = {
    "add_vars with a name short": (
        solution_case(lambda s, env, y: s.add_vars(["z"], np.ones((2, 2)))),
        (errors.SampleColCreationError, "no variable given for column 1$"),
    ),
    "add_vars with a value out of range": (
        solution_case(lambda s, env, y: s.add_vars(["a", "b"], [[0, 1], [0, 256]])),
        (errors.SampleColCreationError, "^error when creating sample column$"),
    ),
    "add_vars with a removed variable": (
        solution_case(lambda s, env, y: s.add_vars([y, removed_variable(env, y)], [[0, 1], [1, 0]])),
        (errors.SampleColCreationError, "variable does not exists in environment$"),
    ),
    "add_vars with a type short": (
        solution_case(lambda s, env, y: s.add_vars(["a", "b"], [[0, 1], [0, 1]], [vl.Vtype.Integer])),
        (errors.SampleColCreationError, "no type given for column 1$"),
    ),
    "add_constraint under a taken name": (
        constraints_case(lambda m, c, constraint: c.add_constraint(constraint, "c0"), view=False),
        (errors.DuplicateConstraintNameError, "^duplicate constraint name used: c0$"),
    ),
    "+= under a taken name, on a view": (
        constraints_case(lambda m, c, constraint: add_in_place(c, (constraint, "c0")), view=True),
        (errors.DuplicateConstraintNameError, "^duplicate constraint name used: c0$"),
    ),
    "Model.add_constraint under a taken name": (
        constraints_case(lambda m, c, constraint: m.add_constraint(constraint, "c0"), view=True),
        (errors.DuplicateConstraintNameError, "^duplicate constraint name used: c0$"),
    ),
    "Model.add_constraint named, of another environment": (
        constraints_case(
            lambda m, c, constraint: m.add_constraint(constraint, "new"),
            view=True,
            of_another_environment=True,
        ),
        DIFFERENT_ENVS,
    ),
    "constraints set with one of another environment": (
        constraints_case(lambda m, c, constraint: setattr(m, "constraints", mixed(constraint)), view=True),
        DIFFERENT_ENVS,
    ),
    "quicksum into an objective, a bad item last": (
        objective_case(lambda x, y, foreign: [x, y, "a"]),
        (TypeError, "^unsupported type for operation$"),
    ),
    "quicksum into an objective, an item of another environment last": (
        objective_case(lambda x, y, foreign: [x, 3, foreign]),
        DIFFERENT_ENVS,
    ),
    "quicksum into an objective, an iteration that raises": (
        objective_case(lambda x, y, foreign: raising_after(x, y)),
        (ValueError, "^no more$"),
    ),
}


@pytest.mark.parametrize("make", CASES)
def test_a_call_that_fails_changes_nothing(make):
    make_case, (error, message) = CASES[make]
    env = vl.Environment()
    x, y = vl.Variable("x", env=env), vl.Variable("y", env=env)
    state, call = make_case(env, x, y, vl.Variable("f", env=vl.Environment()))
    before = state()
    with pytest.raises(error, match=message):
        call()
    assert state() == before

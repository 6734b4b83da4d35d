"""What an LP text says about a model, by names, since a round trip renumbers the variables."""

from math import inf

import velmora as vl


def terms(expression):
    """{"x": 2.0, "x*y": 1.0, "": the constant}, without zeros."""
    found = {}
    for component, coefficient in expression.items():
        match component:
            case vl.Linear(x):
                factors = [x]
            case vl.Quadratic(x, y):
                factors = [x, y]
            case vl.HigherOrder(factors):
                pass
            case _:
                factors = []
        found["*".join(sorted(x.name for x in factors))] = coefficient
    return found


def rows(model):
    signs = {int(vl.Comparator.Eq): "=", int(vl.Comparator.Le): "<=", int(vl.Comparator.Ge): ">="}
    return {c.name: (terms(c.lhs), signs[int(c.comparator)], c.rhs) for c in model.constraints}


def columns(model):
    """{"x": ("R", 0.0, inf)}: the initial of the type, and the bounds."""

    def side(bound, limit):
        return bound if isinstance(bound, float) else limit

    return {
        x.name: (
            repr(x.vtype).removeprefix("Vtype.")[0],
            side(x.bounds.lower, -inf),
            side(x.bounds.upper, inf),
        )
        for x in model.variables()
    }


def contents(model):
    return model.name, model.sense, terms(model.objective), list(rows(model).items()), columns(model)

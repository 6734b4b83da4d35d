"""Pack a knapsack: model it, solve it with SCIP through an LP file, and evaluate the answer."""

import tempfile
from pathlib import Path

import pyscipopt

import velmora as vl
from velmora.translator import LpTranslator, ZibTranslator

ITEMS = {"tent": (11, 6), "stove": (7, 4), "rope": (3, 2), "lamp": (5, 3), "books": (4, 5), "food": (9, 4)}
CAPACITY = 15


def build() -> vl.Model:
    with vl.Environment():
        take = {item: vl.Variable(item) for item in ITEMS}
        value = vl.quicksum(v * take[item] for item, (v, _) in ITEMS.items())
        weight = vl.quicksum(w * take[item] for item, (_, w) in ITEMS.items())
        model = vl.Model("knapsack", sense=vl.Sense.Max)
        model.objective = value
        model.add_constraint(weight <= CAPACITY, "capacity")
    return model


def solve(model: vl.Model) -> vl.Solution:
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "knapsack.lp"
        LpTranslator.from_zu(model, path)
        scip = pyscipopt.Model()
        scip.hideOutput()
        scip.readProblem(str(path))
        scip.optimize()
    return ZibTranslator.to_zu(scip, env=model.environment)


if __name__ == "__main__":
    model = build()
    print(model)
    solution = model.evaluate(solve(model))
    print(solution)
    best = solution.best()
    assert best is not None
    packed = [name for name, taken in best.sample.to_dict().items() if taken]
    print(f"Pack {', '.join(packed)}: value {best.obj_value:g}, feasible: {best.feasible}")

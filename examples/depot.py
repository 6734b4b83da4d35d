"""Plan a depot's day: a model over variables of every type, its LP text, samples from NumPy, and pickles."""

import pickle

import numpy as np

import velmora as vl
from velmora.transformations import BinarySpinPass, PassManager
from velmora.translator import LpTranslator, NumpyTranslator

TRUCKS = {"van": (40.0, 10), "lorry": (55.0, 14), "trailer": (70.0, 20)}  # cost, crates it carries


def build() -> vl.Model:
    model = vl.Model("depot")
    trucks = {name: model.add_variable(name) for name in TRUCKS}
    crates = model.add_variable("crates", vl.Vtype.Integer, upper=40)
    cash = model.add_variable("cash", vl.Vtype.Real, lower=vl.Unbounded, upper=100)
    late = model.add_variable("late", vl.Vtype.Spin)  # -1 for the early shift, 1 for the late one

    model.objective = vl.quicksum(cost * trucks[name] for name, (cost, _) in TRUCKS.items())
    model.objective += 2 * crates - 0.5 * cash + 5 * late * trucks["van"] + 1 - late
    carried = vl.quicksum(load * trucks[name] for name, (_, load) in TRUCKS.items())
    model.add_constraint(carried >= crates, "load")
    model.add_constraint(crates >= 12)
    model.add_constraint(cash == 3 * crates - 10 * sum(trucks.values()), "ledger")
    model.constraints += (trucks["van"] + trucks["lorry"] <= 1, "one_small")
    return model


def samples(model: vl.Model) -> vl.Solution:
    """Three plans, one row each, in the order of the model's variables."""
    rows = np.array(
        [
            [1, 0, 1, 12, 16.0, -1],
            [0, 1, 1, 20, -40.0, 1],
            [0, 0, 1, 15, 15.0, 1],
        ]
    )
    return NumpyTranslator.to_zu(rows, np.zeros(len(rows)), env=model.environment)


if __name__ == "__main__":
    model = build()
    for constraint in model.constraints:
        print(f"{constraint.name}: {constraint.comparator}")
    cash_bounds = model.get_variable("cash").bounds
    print("cash without lower limit:", isinstance(cash_bounds.lower, vl.Unbounded))

    # LP text holds no Spin variables, so they become binaries first.
    binary = PassManager([BinarySpinPass(vl.Vtype.Binary, None)]).run(model).model
    text = LpTranslator.from_zu(binary)
    print(text)
    print("read back:", LpTranslator.to_zu(text).num_constraints, "constraints")

    solution = model.evaluate(samples(model))
    print(solution)
    restored = pickle.loads(pickle.dumps(solution))
    assert isinstance(restored, vl.Solution) and restored == solution
    assert pickle.loads(pickle.dumps(model)).equal_contents(model)

    best = solution.best()
    assert best is not None
    trucks = [name for name in TRUCKS if best.sample[name]]
    print(f"Send {' and '.join(trucks)} with {best.sample['crates']:g} crates: cost {best.obj_value:g}")

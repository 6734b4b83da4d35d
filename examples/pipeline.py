"""Transform a model through a pipeline with a pass written in Python, solve it, and map the answer back."""

import itertools

import velmora as vl
from velmora.transformations import (
    ActionType,
    AnalysisCache,
    BinarySpinPass,
    ChangeSensePass,
    MaxBiasAnalysis,
    PassManager,
    Pipeline,
    TransformationPass,
)


class ScaleObjective(TransformationPass):
    """Divides the objective by its largest coefficient, which the analysis before it found."""

    name = "scale-objective"
    requires = ("max-bias",)
    invalidates = ("max-bias",)

    def run(self, model: vl.Model, cache: AnalysisCache) -> tuple[vl.Model, ActionType]:
        bias = cache.max_bias()
        assert bias is not None
        scaled = model.deep_clone()
        scaled.objective = model.objective * (1.0 / bias.val)
        return scaled, ActionType.DidTransform

    def backwards(self, solution: vl.Solution, cache: AnalysisCache) -> vl.Solution:
        return solution  # the variables are the same; only the objective's scale changed


def build() -> vl.Model:
    model = vl.Model("cut", sense=vl.Sense.Max)
    a, b, c = (model.add_variable(name) for name in "abc")
    model.objective = 4 * a * b - 2 * a - 6 * b * c + 3 * c
    model.add_constraint(a + b + c >= 1, "not-empty")
    return model


def exhaust(model: vl.Model) -> vl.Solution:
    """Every assignment of the model's spins, as one solution."""
    names = [variable.name for variable in model.variables()]
    rows = [dict(zip(names, values, strict=True)) for values in itertools.product((-1, 1), repeat=len(names))]
    return vl.Solution.from_dicts(rows, env=model.environment)


if __name__ == "__main__":
    model = build()
    manager = PassManager(
        [
            ChangeSensePass(vl.Sense.Min),
            Pipeline([MaxBiasAnalysis(), ScaleObjective()], "normalise"),
            BinarySpinPass(vl.Vtype.Spin, None),
        ]
    )
    ir = manager.run(model)
    print(ir.model)
    for entry in ir.execution_log:
        print(f"{entry.pass_name}: {entry.kind}")

    answer = model.evaluate(manager.backwards(ir.model.evaluate(exhaust(ir.model)), ir))
    best = answer.best()
    assert best is not None
    print(f"Best of the original model: {best.sample.to_dict()}, objective {best.obj_value:g}")

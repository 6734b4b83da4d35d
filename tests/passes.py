"""Passes written in Python, made from functions."""

import velmora as vl
from velmora.transformations import (
    ActionType,
    AnalysisPass,
    IfElsePass,
    MetaAnalysisPass,
    PassManager,
    Pipeline,
    TransformationOutcome,
    TransformationPass,
)


def _instance(base, **members):
    functions = {key: staticmethod(value) for key, value in members.items() if callable(value)}
    return type("Custom", (base,), members | functions)()


def analysis(name, run=lambda model, cache: "found", **members):
    return _instance(AnalysisPass, name=name, run=run, **members)


def meta_analysis(name, run=lambda passes, cache: "found", **members):
    return _instance(MetaAnalysisPass, name=name, run=run, **members)


def transformation(
    name,
    run=lambda model, cache: (model, ActionType.DidTransform),
    backwards=lambda solution, cache: solution,
    **members,
):
    return _instance(TransformationPass, name=name, run=run, backwards=backwards, **members)


def if_else(condition, then=(), otherwise=(), name="choice"):
    """`condition` is a function of the cache or a constant."""
    decide = condition if callable(condition) else lambda cache: condition
    return IfElsePass([], decide, Pipeline(then, "then"), Pipeline(otherwise, "otherwise"), name)


def fail(*_):
    raise ValueError("bad")


def small_model():
    """Minimise 2a - 3b + 4 over two binaries."""
    model = vl.Model("small")
    model.objective = 2 * model.add_variable("a") - 3 * model.add_variable("b") + 4
    return model


def run(*passes, model=None):
    return PassManager(passes).run(model or small_model())


def sample_of(model):
    """A solution with one sample, in which every variable is 1."""
    return vl.Solution.from_dict({x.name: 1 for x in model.variables()}, env=model.environment)


def there_and_back(*passes):
    manager = PassManager(passes)
    ir = manager.run(small_model())
    return manager.backwards(sample_of(ir.model), ir)


class Shift(TransformationPass):
    """Adds one to the objective, and maps solutions back as they are."""

    name = "shift"
    requires = ()
    invalidates = ()

    def run(self, model, cache):
        model.objective += 1
        return TransformationOutcome(model, ActionType.DidTransform, {"shifted": [1.5, "by one"]})

    def backwards(self, solution, cache):
        return solution


class Broken(Shift):
    name = "broken"

    def run(self, model, cache):
        raise ValueError("no")

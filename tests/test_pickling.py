import copy
import os
import pickle
import sys

import distributed
import pytest

import velmora as vl
from velmora import errors, quicksum
from velmora.transformations import ActionType, BinarySpinPass, ChangeSensePass, PassManager

MODULES = [
    "velmora",
    "velmora._core",
    "velmora._core.translator",
    "velmora.transformations",
    "velmora._core.errors",
    "velmora._core.utils",
]


@pytest.mark.parametrize("key", MODULES)
def test_classes_and_functions_pickle_by_reference(key):
    module = sys.modules[key]
    names = [name for name in module.__all__ if callable(getattr(module, name))]
    assert names
    for name in names:
        obj = getattr(module, name)
        assert pickle.loads(pickle.dumps(obj)) is obj, name


def enumeration_members():
    """Every member of every enumeration of the modules: the attributes of a class that are of its type."""
    classes = {obj for key in MODULES for obj in vars(sys.modules[key]).values() if isinstance(obj, type)}
    return [
        member
        for cls in sorted(classes, key=lambda cls: cls.__name__)
        for member in (getattr(cls, name) for name in sorted(vars(cls)))
        if type(member) is cls
    ]


ENUMERATION_MEMBERS = enumeration_members()


def test_the_enumerations_are_all_found():
    assert {type(member) for member in ENUMERATION_MEMBERS} == {
        vl.Vtype,
        vl.Sense,
        vl.Comparator,
        vl.ConstraintType,
        vl.ValueSource,
        ActionType,
    }
    assert len(ENUMERATION_MEMBERS) == 23


@pytest.mark.parametrize("member", ENUMERATION_MEMBERS, ids=repr)
def test_enumeration_members_pickle_and_copy_as_themselves(member):
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        assert pickle.loads(pickle.dumps(member, protocol)) is member, protocol
    assert copy.copy(member) is member
    assert copy.deepcopy([member])[0] is member


def test_an_exception_keeps_its_class_and_text():
    error = pickle.loads(pickle.dumps(errors.SampleColCreationError("error when creating sample column")))
    assert (type(error), str(error)) == (errors.SampleColCreationError, "error when creating sample column")


def test_models_and_solutions_travel_to_worker_processes():
    env = vl.Environment()
    x, y, z = (vl.Variable(name, env=env) for name in "xyz")
    model = vl.Model("travel", vl.Sense.Max, env)
    model.objective = 3 * x * y * z - 2 * x * y + 0.1 * z + 1
    model.add_constraint(x + y - z >= 0, "z only with x or y")
    transformed = (
        PassManager([BinarySpinPass(vl.Vtype.Spin, "s_"), ChangeSensePass(vl.Sense.Min)]).run(model).model
    )
    # The pass leaves a constant on the left side, which every copy that travels carries on the right.
    assert transformed.constraints[0].lhs.get_offset() == 0.5
    names = [v.name for v in transformed.variables()]
    solution = vl.Solution.from_dicts(
        [dict.fromkeys(names, -1), dict.fromkeys(names, 1), dict(zip(names, [1, -1, 1], strict=True))],
        env=transformed.environment,
        counts=[2, 1, 5],
    )

    # Defined here, the function travels by value, and what it uses of ours by reference.
    def evaluated(model, solution):
        result = model.evaluate(solution)
        # A decoded copy holds the left constant on the right, so only the difference of the sides is kept.
        slacks = quicksum(constraint.lhs - constraint.rhs for constraint in model.constraints)
        values = [r.obj_value for r in result], slacks.evaluate(solution).tolist(), result.best_sample_idx
        return (values, hash(model), model.encode(), solution.encode(), result.encode()), os.getpid(), model

    with (
        distributed.LocalCluster(
            n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None
        ) as cluster,
        distributed.Client(cluster) as client,
    ):
        workers = list(client.scheduler_info()["workers"])
        futures = [client.submit(evaluated, transformed, solution, workers=[w], pure=False) for w in workers]
        remote = client.gather(futures)

    local, here, _ = evaluated(transformed, solution)
    assert [contents for contents, _, _ in remote] == [local, local]
    assert len({here, *(process for _, process, _ in remote)}) == 3
    assert all(back.equal_contents(transformed) for _, _, back in remote)

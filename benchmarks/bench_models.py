import random

import dimod

import velmora as vl
from harness import best_time, report_memory, report_scaling, report_speedup


def sparse_rows(count):
    """`count` rows of ten (variable index, weight) pairs over `count` variables."""
    generator = random.Random(count)
    return [
        [(i, float(generator.randint(1, 100))) for i in generator.sample(range(count), 10)]
        for _ in range(count)
    ]


def model_with_variables(count):
    model = vl.Model()
    return model, [model.add_variable(f"x{i}") for i in range(count)]


def add_rows(model, xs, rows, add_up=vl.quicksum):
    for row in rows:
        model.add_constraint(add_up(c * xs[i] for i, c in row) <= 250)
    return model


def sparse_model(count):
    """A linear objective over `count` binaries, and as many constraints of ten terms."""
    model, xs = model_with_variables(count)
    model.objective = vl.quicksum((i % 7 + 1) * x for i, x in enumerate(xs))
    return add_rows(model, xs, sparse_rows(count))


def constraints():
    count = 10_000
    rows = sparse_rows(count)
    names = [f"x{i}" for i in range(count)]
    peer_xs = [dimod.Binary(name) for name in names]

    def empty_cqm():
        cqm = dimod.ConstrainedQuadraticModel()
        cqm.add_variables("BINARY", names)
        return cqm

    def bulk(cqm):
        for row in rows:
            cqm.add_constraint_from_iterable(((names[i], c) for i, c in row), "<=", 250)
        return cqm

    ours, model = best_time(lambda start: add_rows(*start, rows), lambda: model_with_variables(count))
    for peer_name, peer_job, target in [
        ("the same on a CQM", lambda cqm: add_rows(cqm, peer_xs, rows, dimod.quicksum), 25),
        ("`add_constraint_from_iterable`", bulk, 1),
    ]:
        peer, cqm = best_time(peer_job, empty_cqm)
        for own, other in zip(model.constraints, cqm.constraints.values(), strict=True):
            assert {x.name: c for x, c in own.lhs.linear_items()} == dict(other.lhs.linear)
        report_speedup("1e4 constraints of 10 terms", ours, peer_name, peer, target)

    floats = [float(i % 2) for i in range(count)]

    def compare_floats():
        kept = []
        keep = kept.append
        for row in rows:
            keep(sum(c * floats[i] for i, c in row) <= 250)
        return kept

    floor, _ = best_time(compare_floats)
    job = "1e4 constraints of 10 terms, with `quicksum` and `<=`"
    report_speedup(job, ours, "the same loop over floats", floor, 1 / 2)


def add_constraints(model, xs):
    for x in xs:
        model.add_constraint(x <= 1)


def grow_objective(model, xs):
    for x in reversed(xs):
        model.objective += 2 * x
    model.objective.degree()


def grow_constraints(model, xs):
    for x in xs:
        model.constraints += x <= 1


def scaling():
    for label, job in [
        ("`add_constraint`", add_constraints),
        ("`model.objective += t`", grow_objective),
        ("`model.constraints += c`", grow_constraints),
    ]:

        def time_building(count, job=job):
            return best_time(lambda start: job(*start), lambda: model_with_variables(count))[0]

        report_scaling(label, time_building, 10_000)

    twins = {count: (sparse_model(count), sparse_model(count)) for count in (10_000, 100_000)}
    for label, job in [
        ("`str(model)`", lambda model, _: str(model)),
        ("`repr(model)`", lambda model, _: repr(model)),
        ("`deep_clone`", lambda model, _: model.deep_clone()),
        ("`equal_contents`", vl.Model.equal_contents),
        ("`get_specs`", lambda model, _: model.get_specs()),
    ]:
        report_scaling(label, lambda count, job=job: best_time(lambda: job(*twins[count]))[0], 10_000)


LARGE_MODEL = """
model = vl.Model()
xs = [model.add_variable(f"x{i}") for i in range(1_000_000)]
model.objective = vl.quicksum(2 * x for x in xs)
for _ in range(100_000):
    model.constraints += vl.quicksum(3 * x for x in random.sample(xs, 10)) <= 15
assert model.num_variables == len(xs)
"""


def run():
    constraints()
    scaling()
    job = "1e6 binaries, a 1e6-term objective and 1e5 constraints of 10 terms"
    report_memory(job, "import random\nimport velmora as vl", LARGE_MODEL, 170)

import random

import dimod

import velmora as vl
from bench_models import add_rows, model_with_variables, sparse_model
from harness import best_time, report_scaling, report_speedup

LpTranslator = vl.translator.LpTranslator


def against_dimod():
    model = sparse_model(10_000)
    job = "LP text, 1e4 constraints, 1.1e5 terms"
    our_writing, text = best_time(lambda: LpTranslator.from_zu(model))
    our_reading, copy = best_time(lambda: LpTranslator.to_zu(text))
    peer_reading, cqm = best_time(lambda: dimod.lp.loads(text))
    peer_writing, _ = best_time(lambda: dimod.lp.dumps(cqm))
    for own, other in zip(copy.constraints, cqm.constraints.values(), strict=True):
        assert {x.name: c for x, c in own.lhs.linear_items()} == dict(other.lhs.linear)
    report_speedup(f"write {job}", our_writing, "`dimod.lp.dumps`", peer_writing, 10)
    report_speedup(f"read {job}", our_reading, "`dimod.lp.loads`", peer_reading, 3)


def scaling():
    models = {count: sparse_model(count) for count in (10_000, 100_000)}
    texts = {count: LpTranslator.from_zu(model) for count, model in models.items()}
    for label, job, inputs in [
        ("write LP text", LpTranslator.from_zu, models),
        ("read LP text", LpTranslator.to_zu, texts),
    ]:
        report_scaling(label, lambda n, job=job, inputs=inputs: best_time(lambda: job(inputs[n]))[0], 10_000)


def wide_model(count):
    """`count` binaries, an objective over all of them and a tenth as many constraints of ten terms."""
    generator = random.Random(count)
    model, xs = model_with_variables(count)
    model.objective = vl.quicksum((i % 7 + 1) * x for i, x in enumerate(xs))
    rows = [
        [(i, float(generator.randint(1, 100))) for i in generator.sample(range(count), 10)] for _ in xs[::10]
    ]
    return add_rows(model, xs, rows)


def wide_scaling():
    """With a million names, an index that misses the cache on every lookup would grow far faster."""
    texts = {count: LpTranslator.from_zu(wide_model(count)) for count in (100_000, 1_000_000)}

    def time_at(count):
        return best_time(lambda: LpTranslator.to_zu(texts[count]))[0]

    report_scaling(
        "read LP text, a tenth as many constraints of 10 terms as variables", time_at, 100_000, 11.5
    )


def run():
    against_dimod()
    scaling()
    wide_scaling()

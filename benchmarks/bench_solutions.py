"""Building and reading solutions: ten times the size may cost twenty times the time."""

import random
from functools import cache

import velmora as vl
from harness import best_time, report_scaling

WIDTH = 50


def environment(width):
    with vl.Environment() as env:
        names = [vl.Variable(f"x{i}").name for i in range(width)]
    return env, names


@cache
def histogram(samples):
    generator = random.Random(samples)
    return {f"{generator.getrandbits(WIDTH):0{WIDTH}b}": 1 + i % 2 for i in range(samples)}


@cache
def evaluated(samples):
    generator = random.Random(samples)
    return vl.Solution._build(
        [vl.Vtype.Binary] * WIDTH,
        binary_cols=[generator.choices((0, 1), k=samples) for _ in range(WIDTH)],
        obj_values=[generator.random() for _ in range(samples)],
        constraints=[[True] * 10] * samples,
        feasible=[True] * samples,
    ).filter_feasible()


def from_dicts(samples):
    env, names = environment(WIDTH)
    data = [dict(zip(names, map(int, bits), strict=True)) for bits in histogram(samples)]
    return lambda: vl.Solution.from_dicts(data, env=env)


def from_counts(samples):
    env, data = environment(WIDTH)[0], histogram(samples)
    return lambda: vl.Solution.from_counts(data, env=env)


def filtering(samples):
    solution = evaluated(samples)
    return lambda: solution.filter(lambda result: result.obj_value < 0.5)


def iterating(samples):
    solution = evaluated(samples)
    return lambda: sum(result.counts * result.obj_value for result in solution.results)


def best(samples):
    solution = evaluated(samples)
    return lambda: sum(solution.best().obj_value for _ in range(1000))


def printing(samples):
    solution = evaluated(samples)
    return lambda: str(solution)


def by_name(width):
    env, names = environment(width)
    sample = vl.Solution.from_counts({"1" * width: 1}, env=env).samples[0]
    return lambda: sum(sample[name] for name in names)


def run():
    for label, job_at, size in [
        (f"`from_dicts` over {WIDTH} binaries", from_dicts, 2000),
        (f"`from_counts` over {WIDTH} binaries", from_counts, 10_000),
        ("`filter` with a predicate", filtering, 10_000),
        ("iterating results", iterating, 10_000),
        ("`best`, 1000 times", best, 10_000),
        ("`str(solution)`", printing, 10_000),
        ("reading every value of a sample by name", by_name, 2000),
    ]:
        report_scaling(label, lambda n, job_at=job_at: best_time(job_at(n))[0], size)

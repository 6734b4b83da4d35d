import operator
import random
from functools import partial, reduce

import dimod

import velmora as vl
from harness import best_time, milliseconds, print_row, report_scaling, report_speedup


def binaries(count):
    env = vl.Environment()
    return [vl.Variable(f"x{i}", env=env) for i in range(count)]


def weights(count):
    generator = random.Random(count)
    return [float(generator.randint(1, 100)) for _ in range(count)]


def assert_same(expression, bqm):
    assert expression.get_offset() == bqm.offset
    assert {x.name: c for x, c in expression.linear_items()} == {x: c for x, c in bqm.linear.items() if c}
    assert len(items := expression.quadratic_items()) == bqm.num_interactions
    assert all(bqm.get_quadratic(u.name, v.name) == c for u, v, c in items[::97])


def in_order(expression):
    """Sums are sorted when they are first read, which belongs to their cost."""
    expression.degree()
    return expression


def creation():
    names = [f"x{i}" for i in range(100_000)]

    def add_variables(model):
        return [model.add_variable(name) for name in names]

    def add_peer_variables(cqm):
        cqm.add_variables("BINARY", names)
        return cqm

    ours, made = best_time(add_variables, vl.Model)
    peer, cqm = best_time(add_peer_variables, dimod.ConstrainedQuadraticModel)
    assert [x.name for x in made] == list(cqm.variables)
    report_speedup("1e5 `Model.add_variable(name)`", ours, '`cqm.add_variables("BINARY", names)`', peer, 3)

    def create():
        with vl.Environment():
            return [vl.Variable(name) for name in names]

    ours, made = best_time(create)
    peer, peer_made = best_time(lambda: [dimod.Binary(name) for name in names])
    assert [x.name for x in made] == [x.variables[0] for x in peer_made]
    report_speedup("create 1e5 named binary variables", ours, "`dimod.Binary`", peer, 10)


def weighted_sums():
    count = 20_000
    cs, xs = weights(count), binaries(count)
    names = [x.name for x in xs]
    peer_xs = [dimod.Binary(name) for name in names]

    def weighted_sum(add_up, variables):
        return add_up(c * x for c, x in zip(cs, variables, strict=True))

    def bulk():
        bqm = dimod.BinaryQuadraticModel("BINARY")
        bqm.add_linear_from(zip(names, cs, strict=True))
        return bqm

    for label, add_up, peer_name, peer_job, target in [
        (
            "`quicksum(c * x ...)`",
            vl.quicksum,
            "`dimod.quicksum`",
            partial(weighted_sum, dimod.quicksum, peer_xs),
            30,
        ),
        ("`quicksum(c * x ...)`", vl.quicksum, "`add_linear_from`", bulk, 1),
        ("`sum(c * x ...)`", sum, "`sum` on dimod", partial(weighted_sum, sum, peer_xs), 100),
    ]:
        ours, expression = best_time(lambda add_up=add_up: in_order(weighted_sum(add_up, xs)))
        peer, bqm = best_time(peer_job)
        assert_same(expression, bqm)
        report_speedup(f"{label}, 2e4 terms", ours, peer_name, peer, target)

    floats = [float(i % 2) for i in range(count)]
    floor, _ = best_time(lambda: weighted_sum(sum, floats))
    for label, add_up in [("`quicksum(c * x ...)`", vl.quicksum), ("`sum(c * x ...)`", sum)]:
        ours, _ = best_time(lambda add_up=add_up: in_order(weighted_sum(add_up, xs)))
        report_speedup(f"{label}, 2e4 terms", ours, "the same `sum` over floats", floor, 1 / 2)


def cubic_sum():
    xs = binaries(10_000)
    generator = random.Random(0)
    triples = [generator.sample(range(len(xs)), 3) for _ in range(100_000)]
    floats = [float(i % 3) for i in range(len(xs))]

    def products(variables):
        return sum(variables[i] * variables[j] * variables[k] for i, j, k in triples)

    ours, _ = best_time(lambda: in_order(products(xs)))
    floor, _ = best_time(lambda: products(floats))
    report_speedup("`sum` of 1e5 products `x * y * z`", ours, "the same over floats", floor, 1 / 2)


def penalty():
    cs, xs = weights(1000), binaries(1000)
    names = [x.name for x in xs]
    peer_xs = [dimod.Binary(name) for name in names]

    def square(add_up, variables):
        return (add_up(c * x for c, x in zip(cs, variables, strict=True)) - 500) ** 2

    def bulk():
        bqm = dimod.BinaryQuadraticModel("BINARY")
        bqm.add_linear_equality_constraint(list(zip(names, cs, strict=True)), 1, -500)
        return bqm

    ours, expression = best_time(lambda: in_order(square(vl.quicksum, xs)))
    for peer_name, peer_job, target in [
        ("the same on dimod", partial(square, dimod.quicksum, peer_xs), 60),
        ("`add_linear_equality_constraint`", bulk, 1),
    ]:
        peer, bqm = best_time(peer_job)
        assert_same(expression, bqm)
        report_speedup("(1000 weighted binaries - k) ** 2", ours, peer_name, peer, target)


def shuffled_terms(count):
    """A third each of linear, quadratic and cubic terms."""
    generator = random.Random(count)
    xs = binaries(count // 3)
    return [reduce(operator.mul, generator.sample(xs, generator.randint(1, 3)), 2.0) for _ in range(count)]


def scaling():
    terms = {count: shuffled_terms(count) for count in (100_000, 1_000_000)}
    for label, add_up in [
        ("`quicksum`", vl.quicksum),
        ("`sum`", sum),
        ("`+=`", lambda items: reduce(operator.iadd, items, 0 * items[0])),
        ("`-=`", lambda items: reduce(operator.isub, items, 0 * items[0])),
    ]:

        def time_at(count, add_up=add_up):
            return best_time(lambda: in_order(add_up(terms[count])))[0]

        report_scaling(f"{label} over shuffled terms of degree 1 to 3", time_at, 100_000)


def weighted_sum_and_floor(count):
    """The times of `quicksum(c * x ...)` over `count` binaries, read once, and of that `sum` over floats."""
    cs, xs, floats = weights(count), binaries(count), [float(i % 2) for i in range(count)]
    ours, _ = best_time(lambda: in_order(vl.quicksum(c * x for c, x in zip(cs, xs, strict=True))))
    floor, _ = best_time(lambda: sum(c * x for c, x in zip(cs, floats, strict=True)))
    return ours, floor


def long_sums():
    """A term of a long sum costs what one of a shorter sum costs, each measured against its floor."""
    small, small_floor = weighted_sum_and_floor(1_000_000)
    large, large_floor = weighted_sum_and_floor(10_000_000)
    growth = (large / large_floor) / (small / small_floor)
    print_row(
        "`quicksum(c * x ...)` of 1e7 terms, to the same `sum` over floats",
        f"{milliseconds(large)}, {large / large_floor:.2f}x its floor",
        f"itself at 1e6 terms: {milliseconds(small)}, {small / small_floor:.2f}x its floor",
        f"{growth:.2f}x the ratio",
        "at most 1.1x",
        growth <= 1.1,
    )


def run():
    creation()
    weighted_sums()
    cubic_sum()
    penalty()
    scaling()
    long_sums()

"""Converting binaries to spins and mapping solutions back, against dimod."""

import dimod
import numpy as np

import velmora as vl
from bench_evaluation import dense_models
from bench_models import sparse_model
from harness import best_time, report_scaling, report_speedup
from velmora.transformations import BinarySpinPass, PassManager


def to_spins():
    return PassManager([BinarySpinPass(vl.Vtype.Spin, None)])


def dense_conversion():
    model, bqm = dense_models(500)
    ours, ir = best_time(lambda: to_spins().run(model))
    peer, spin_bqm = best_time(lambda: bqm.change_vartype(dimod.SPIN, inplace=False))
    assert np.isclose(ir.model.objective.get_offset(), spin_bqm.offset)
    job = "`PassManager([BinarySpinPass(Spin, None)]).run`, dense quadratic objective over 500 binaries"
    report_speedup(job, ours, "dimod's copying `change_vartype`", peer, 1 / 5)


def there_and_back(count):
    model, manager = sparse_model(count), to_spins()
    spins = np.random.default_rng(count).choice([-1, 1], (count, 10)).tolist()
    solution = vl.Solution._build([vl.Vtype.Spin] * count, [f"s_x{i}" for i in range(count)], spin_cols=spins)
    return best_time(lambda: manager.backwards(solution, manager.run(model)))[0]


def run():
    dense_conversion()
    report_scaling("that run and `backwards`, sparse constrained model", there_and_back, 10_000)

"""Evaluating models on samples, against dimod."""

import dimod
import numpy as np

import velmora as vl
from bench_models import model_with_variables, sparse_model, sparse_rows
from harness import best_time, report_speedup


def random_samples(samples, width):
    """The same bits as a solution, and as the pair of a matrix and names that dimod takes."""
    bits = np.random.default_rng(width).integers(0, 2, (samples, width), dtype=np.int8)
    names = [f"x{i}" for i in range(width)]
    return vl.Solution._build([vl.Vtype.Binary] * width, names, binary_cols=bits.T.tolist()), (bits, names)


def dense_models(width):
    """The same dense quadratic objective over binaries as a model, and as dimod's."""
    weights = np.triu(np.random.default_rng(0).normal(size=(width, width)))
    model, xs = model_with_variables(width)
    model.objective = vl.quicksum(
        c * xs[i] * xs[j] for i in range(width) for j, c in enumerate(weights[i, i:].tolist(), i)
    )
    bqm = dimod.BinaryQuadraticModel(weights, "BINARY")
    bqm.relabel_variables({i: x.name for i, x in enumerate(xs)})
    return model, bqm


def dense_objective():
    model, bqm = dense_models(500)
    solution, (bits, names) = random_samples(1000, 500)

    ours, evaluated = best_time(lambda: model.evaluate(solution))
    peer, energies = best_time(lambda: bqm.energies((bits, names)))
    assert np.allclose(evaluated.obj_values, energies)
    job = "`Model.evaluate`, 1000 samples, dense quadratic objective over 500 binaries"
    report_speedup(job, ours, "dimod's `energies`", peer, 12)


def sparse_constraints():
    count = 10_000
    solution, (bits, names) = random_samples(100, count)
    model = sparse_model(count)
    cqm = dimod.ConstrainedQuadraticModel()
    cqm.add_variables("BINARY", names)
    cqm.set_objective((x.name, c) for x, c in model.objective.linear_items())
    for row in sparse_rows(count):
        cqm.add_constraint_from_iterable(((names[i], c) for i, c in row), "<=", 250)

    ours, evaluated = best_time(lambda: model.evaluate(solution))
    peer, sample_set = best_time(lambda: dimod.SampleSet.from_samples_cqm((bits, names), cqm))
    assert np.array_equal(evaluated.obj_values, sample_set.record.energy)
    assert np.array_equal([result.constraints for result in evaluated], sample_set.record.is_satisfied)
    job = "`Model.evaluate`, 100 samples, 1e4 constraints of 10 terms"
    report_speedup(job, ours, "`SampleSet.from_samples_cqm`", peer, 8)


def run():
    dense_objective()
    sparse_constraints()

"""Translating matrices, BQMs and sample arrays: ten times the size may cost twenty times the time."""

import math

import dimod
import numpy as np

from harness import best_time, report_scaling, report_speedup
from velmora._core.translator import BqmTranslator, DwaveTranslator, NumpyTranslator, QuboTranslator

WIDTH = 50


def sparse_bqm(interactions):
    generator = np.random.default_rng(interactions)
    count = interactions // 10
    rows = generator.integers(count, size=interactions)
    cols = (rows + generator.integers(1, count, size=interactions)) % count
    quadratic = rows, cols, generator.random(interactions)
    names = [f"x{i}" for i in range(count)]
    return dimod.BQM.from_numpy_vectors(generator.random(count), quadratic, 0, "BINARY", variable_order=names)


def dense_matrix(entries):
    return np.random.default_rng(entries).random((math.isqrt(entries),) * 2)


def samples_and_environment(count):
    samples = np.random.default_rng(count).integers(2, size=(count, WIDTH), dtype=np.int8)
    return samples, QuboTranslator.to_zu(np.eye(WIDTH)).environment


def read_terms(model):
    """Terms are put in order when they are first read, which belongs to the cost of making the model."""
    return model.objective.degree(), model


def bqm_to_model(interactions):
    bqm = sparse_bqm(interactions)
    return lambda: read_terms(BqmTranslator.to_zu(bqm))


def model_to_bqm(interactions):
    model = BqmTranslator.to_zu(sparse_bqm(interactions))
    return lambda: BqmTranslator.from_zu(model)


def matrix_to_model(entries):
    matrix = dense_matrix(entries)
    return lambda: read_terms(QuboTranslator.to_zu(matrix))


def model_to_matrix(entries):
    model = QuboTranslator.to_zu(dense_matrix(entries))
    return lambda: QuboTranslator.from_zu(model).matrix


def from_sample_set(count):
    samples, env = samples_and_environment(count)
    names = [f"x_{i}" for i in range(WIDTH)]
    sample_set = dimod.SampleSet.from_samples((samples, names), "BINARY", np.zeros(count))
    return lambda: DwaveTranslator.to_zu(sample_set, env=env)


def from_arrays(count):
    samples, env = samples_and_environment(count)
    energies = np.zeros(count)
    return lambda: NumpyTranslator.to_zu(samples, energies, env=env)


def dense_qubo_to_dimod():
    matrix = dense_matrix(4_000_000)
    ours, bqm = best_time(lambda: BqmTranslator.from_zu(QuboTranslator.to_zu(matrix)))
    peer, peer_bqm = best_time(lambda: dimod.BQM(matrix, "BINARY"))
    assert bqm.num_interactions == peer_bqm.num_interactions
    job = "dense 2000 x 2000 QUBO matrix into dimod: `QuboTranslator.to_zu`, then `BqmTranslator.from_zu`"
    report_speedup(job, ours, '`dimod.BQM(matrix, "BINARY")`', peer, 1 / 2)


def run():
    for label, job_at, size in [
        ("`BqmTranslator.to_zu` by interactions", bqm_to_model, 100_000),
        ("`BqmTranslator.from_zu` by interactions", model_to_bqm, 100_000),
        ("`QuboTranslator.to_zu` by entries", matrix_to_model, 100_000),
        ("`QuboTranslator.from_zu` and its matrix by entries", model_to_matrix, 100_000),
        (f"`DwaveTranslator.to_zu` by samples of {WIDTH} binaries", from_sample_set, 5000),
        (f"`NumpyTranslator.to_zu` by samples of {WIDTH} binaries", from_arrays, 5000),
    ]:
        report_scaling(label, lambda n, job_at=job_at: best_time(job_at(n))[0], size)
    dense_qubo_to_dimod()

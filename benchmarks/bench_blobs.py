import random
from pathlib import Path

import dimod

import velmora as vl
from bench_models import model_with_variables, sparse_model, sparse_rows
from harness import best_time, print_row, report_memory, report_speedup

COUNT = 10_000
JOB = "1e4 constraints of 10 terms over 1e4 variables"


def sparse_cqm():
    cqm = dimod.ConstrainedQuadraticModel()
    cqm.add_variables("BINARY", [f"x{i}" for i in range(COUNT)])
    cqm.set_objective((f"x{i}", i % 7 + 1) for i in range(COUNT))
    for number, row in enumerate(sparse_rows(COUNT)):
        cqm.add_constraint_from_iterable(((f"x{i}", c) for i, c in row), "<=", 250, label=f"c{number}")
    return cqm


def bytes_of(file):
    with file:
        return file.read()


def sparse_constraints():
    model, cqm = sparse_model(COUNT), sparse_cqm()
    ours, blob = best_time(model.encode)
    peer, peer_blob = best_time(lambda: bytes_of(cqm.to_file(compress=True)))
    report_speedup(f"`encode`, {JOB}", ours, "compressed `to_file`", peer, 3)

    ours, decoded = best_time(lambda: vl.Model.decode(blob))
    peer, _ = best_time(lambda: dimod.ConstrainedQuadraticModel.from_file(peer_blob))
    assert decoded.equal_contents(model)
    report_speedup("`decode` of that", ours, "`from_file`", peer, 3)

    size, peer_size = len(blob) / 1e6, len(peer_blob) / 1e6
    outcome = f"{peer_size / size:.1f}x smaller"
    print_row(
        "size of that",
        f"{size:.2f} MB",
        f"the file: {peer_size:.2f} MB",
        outcome,
        "smaller",
        size < peer_size,
    )


def memory():
    setup = f"""
import sys
sys.path.insert(0, {str(Path(__file__).parent)!r})
from bench_models import sparse_model
model = sparse_model({COUNT})
"""
    report_memory("`encode` of that", setup, "model.encode()", 200)
    report_memory("`decode` of that", setup + "blob = model.encode()", "model.decode(blob)", 200)
    report_memory("`hash` of that", setup, "hash(model)", 200)


def dense_objective():
    generator = random.Random(500)
    model, xs = model_with_variables(500)
    weights = {(i, j): generator.uniform(-1, 1) for i in range(500) for j in range(i, 500)}
    model.objective = vl.quicksum(c * xs[i] * xs[j] for (i, j), c in weights.items())
    bqm = dimod.BQM.from_qubo({(f"x{i}", f"x{j}"): c for (i, j), c in weights.items()})

    ours, decoded = best_time(lambda: vl.Model.decode(model.encode(compress=False)), repeat=20)
    peer, _ = best_time(lambda: dimod.BQM.from_file(bytes_of(bqm.to_file())), repeat=20)
    assert decoded.equal_contents(model)
    job = "uncompressed `encode` and `decode`, dense quadratic over 500 binaries"
    report_speedup(job, ours, "BQM `to_file` and `from_file`", peer, 2)


def run():
    sparse_constraints()
    memory()
    dense_objective()

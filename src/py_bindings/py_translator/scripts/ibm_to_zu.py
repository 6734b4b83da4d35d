from velmora._core import translator


def extract(result, qp, timing, env):
    counts = result[0].data.meas.get_counts()
    width = len(next(iter(counts), ""))
    ordering = [env.get_variable(qp.variables[i].name) for i in range(width)]
    # The last character belongs to the first qubit.
    samples = [list(map(int, reversed(bitstring))) for bitstring in counts]
    energies = [float(qp.objective.evaluate(sample)) for sample in samples]
    return translator.IbmTranslator.translate(samples, ordering, energies, list(counts.values()), timing, env)

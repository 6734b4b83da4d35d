import numpy as np

from velmora._core import translator


def extract(sampleset, timing, env):
    sampleset = sampleset.aggregate()
    record = sampleset.record
    # Floats would lose their fractions as integers, and large integers their last digits as floats.
    sample_type = np.float64 if record.sample.dtype.kind == "f" else np.int64
    return translator.DwaveTranslator.translate(
        record.sample.astype(sample_type, order="C"),
        sampleset.variables,
        record.num_occurrences.astype(np.int64, order="C"),
        record.energy.astype(np.float64, order="C"),
        timing,
        env,
    )

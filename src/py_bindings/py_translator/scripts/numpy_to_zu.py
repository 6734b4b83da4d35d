import numpy as np

from velmora._core import translator


def extract(result, energies, timing, env):
    sol_agg, indices, num_occ = np.unique(result, return_index=True, return_counts=True, axis=0)
    return translator.AwsTranslator.translate(
        sol_agg.astype(np.float64, order="C"),
        indices.astype(np.uint64, order="C"),
        num_occ.astype(np.uint64, order="C"),
        energies.astype(np.float64, order="C"),
        timing,
        env,
    )

import numpy as np
from dimod import BinaryQuadraticModel
from dimod.variables import Variables

from velmora._core import translator


def extract(bqm, name):
    if not isinstance(bqm, BinaryQuadraticModel):
        raise TypeError(f"Expected bqm to be of type BQM, received: {type(bqm)}")
    names = list(bqm.variables)
    for label in names:
        if not isinstance(label, str):
            [plain] = Variables([label]).to_serializable()
            raise TypeError(f"All BQM variables have to be of type str, received: {type(plain)}")

    linear, (rows, cols, quad), offset = bqm.to_numpy_vectors(sort_labels=False)
    return translator.BqmTranslator.translate(
        names,
        float(offset),
        np.ascontiguousarray(linear, np.float64),
        np.arange(len(names), dtype=np.uint64),
        np.ascontiguousarray(quad, np.float64),
        np.ascontiguousarray(rows, np.uint64),
        np.ascontiguousarray(cols, np.uint64),
        bqm.vartype.name,
        name,
    )

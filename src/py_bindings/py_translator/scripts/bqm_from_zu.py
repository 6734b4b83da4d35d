from dimod import BinaryQuadraticModel


def to_bqm(offset, linear, quad, rows, cols, vtype, vars):
    return BinaryQuadraticModel.from_numpy_vectors(
        linear, (rows, cols, quad), offset, vtype.upper(), variable_order=vars
    )

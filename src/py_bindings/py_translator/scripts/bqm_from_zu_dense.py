from dimod import BinaryQuadraticModel


def to_bqm(offset, linear, dense, vtype, vars):
    bqm = BinaryQuadraticModel(linear, dense, offset, vtype.upper())
    return bqm.relabel_variables(dict(enumerate(vars)))

from velmora._core import translator


def extract(aws_result, timing, env):
    return translator.NumpyTranslator.to_zu(aws_result["samples"], aws_result["energies"], timing, env)

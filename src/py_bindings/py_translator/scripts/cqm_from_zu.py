from dimod import lp as dimod_lp

from velmora._core import translator


def extract(model):
    return dimod_lp.loads(translator.LpTranslator.from_zu(model))

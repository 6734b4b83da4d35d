from dimod import ConstrainedQuadraticModel
from dimod import lp as dimod_lp

from velmora._core import translator


def extract(cqm):
    if not isinstance(cqm, ConstrainedQuadraticModel):
        raise TypeError(f"Expected cqm to be of type CQM, received: {type(cqm)}")
    text = dimod_lp.dumps(cqm)
    # dimod leaves out the section of an objective that is zero.
    return translator.LpTranslator.to_zu(text if text.startswith("Minimize") else "Minimize\n" + text)

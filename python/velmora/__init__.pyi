"""Symbolic optimisation modelling: variables, polynomials, constraints, models and their solutions."""

from ._core import *
from ._core import __velmora_version__ as __velmora_version__
from ._core.utils import quicksum as quicksum

"""Symbolic optimisation modelling: variables, polynomials, constraints, models and their solutions."""

import sys as _sys

from . import _core
from ._core import *  # noqa: F403
from ._core.utils import quicksum

__all__ = [*_core.__all__, "quicksum"]

# `_core` enters `velmora.transformations` itself; this lets the other three be imported the same way.
for _name in ("translator", "errors", "utils"):
    _sys.modules[f"{__name__}.{_name}"] = getattr(_core, _name)
del _name

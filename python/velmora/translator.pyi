from ._core.translator import *
from ._core.translator import __all__ as __all__

from ._core.errors import *
from ._core.errors import __all__ as __all__

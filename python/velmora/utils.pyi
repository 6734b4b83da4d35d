from ._core.utils import *
from ._core.utils import __all__ as __all__

# The module is the native module's own, entered under this name when velmora is imported, so this file
# is not loaded then; it gives editors and type checkers a source beside the stub, and no text of its own.

import sys

from . import _core

sys.modules[__name__] = _core.errors

from collections.abc import Iterable

from . import Expression, _Operand

__all__ = ["quicksum"]

def quicksum(iterable: Iterable[_Operand], start: Expression | None = None) -> Expression: ...

from collections.abc import Callable, Sequence
from typing import Any, ClassVar, Self, TypeAlias, final

from typing_extensions import disjoint_base

from ._core import Model, Sense, Solution, Timing, Vtype

__all__ = [
    "AnalysisPass",
    "TransformationPass",
    "Pipeline",
    "MetaAnalysisPass",
    "AnalysisCache",
    "PassManager",
    "ActionType",
    "MaxBias",
    "IR",
    "LogElement",
    "BinarySpinInfo",
    "TransformationOutcome",
    "BasePass",
    "ChangeSensePass",
    "MaxBiasAnalysis",
    "BinarySpinPass",
    "IfElsePass",
]

_Pass: TypeAlias = _Named | AnalysisPass | MetaAnalysisPass | TransformationPass | IfElsePass
_Outcome: TypeAlias = TransformationOutcome | tuple[Model, ActionType] | tuple[Model, ActionType, Any]

# Bases that exist for the type checker alone.

class _Named:
    @property
    def name(self) -> str: ...
    @property
    def requires(self) -> Sequence[str]: ...

class _Transforming(_Named):
    @property
    def invalidates(self) -> Sequence[str]: ...

# Running passes

@final
class PassManager:
    def __new__(cls, passes: Sequence[_Pass] | None = None) -> Self: ...
    def add(self, pass_: _Pass, /) -> None: ...
    def run(self, model: Model) -> IR: ...
    def backwards(self, solution: Solution, ir: IR) -> Solution: ...

@final
class IR:
    @property
    def model(self) -> Model: ...
    @property
    def cache(self) -> AnalysisCache: ...
    @property
    def execution_log(self) -> list[LogElement]: ...

@final
class LogElement:
    @property
    def pass_name(self) -> str: ...
    @property
    def timing(self) -> Timing: ...
    @property
    def kind(self) -> ActionType: ...
    @property
    def components(self) -> list[LogElement] | None: ...

@final
class ActionType:
    DidTransform: ClassVar[ActionType]
    DidAnalysis: ClassVar[ActionType]
    DidAnalysisTransform: ClassVar[ActionType]
    DidIfElse: ClassVar[ActionType]
    DidPipeline: ClassVar[ActionType]
    DidNothing: ClassVar[ActionType]
    def __int__(self) -> int: ...

@final
class AnalysisCache:
    def get(self, key: str) -> Any: ...
    def max_bias(self) -> MaxBias | None: ...
    def binary_spin_info(self) -> BinarySpinInfo | None: ...
    def if_else_info(self) -> _IfElseInfo | None: ...
    def __getitem__(self, key: str, /) -> Any: ...

# Passes written in Python. A subclass names itself and its dependencies with class attributes, which a
# property of the base would refuse; at run time the base's members are read-only properties.

@disjoint_base
class BasePass: ...

@disjoint_base
class AnalysisPass:
    name: str
    requires: Sequence[str]
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, model: Model, cache: AnalysisCache) -> Any: ...

@disjoint_base
class MetaAnalysisPass:
    name: str
    requires: Sequence[str]
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, pipeline: Sequence[_Pass], cache: AnalysisCache) -> Any: ...

@disjoint_base
class TransformationPass:
    name: str
    requires: Sequence[str]
    invalidates: Sequence[str]
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, model: Model, cache: AnalysisCache) -> _Outcome: ...
    def backwards(self, solution: Solution, cache: AnalysisCache) -> Solution: ...

@final
class TransformationOutcome:
    model: Model
    action: ActionType
    analysis: Any
    def __new__(cls, model: Model, action: ActionType, analysis: Any = None) -> Self: ...
    @staticmethod
    def nothing(model: Model) -> TransformationOutcome: ...

# Passes made of passes

@final
class Pipeline(_Named):
    def __new__(cls, passes: Sequence[_Pass], name: str | None = None) -> Self: ...
    @property
    def passes(self) -> list[_Pass]: ...
    @property
    def satisfies(self) -> set[str]: ...
    def add(self, pass_: _Pass, /) -> None: ...
    def clear(self) -> None: ...
    def __len__(self) -> int: ...

@final
class IfElsePass:
    def __new__(
        cls,
        requires: Sequence[str],
        condition: Callable[[AnalysisCache], bool],
        then: Pipeline,
        otherwise: Pipeline,
        name: str | None = None,
    ) -> Self: ...

class _IfElseInfo:
    @property
    def fulfilled_condition(self) -> bool: ...

# Built-in passes

@final
class ChangeSensePass(_Transforming):
    def __new__(cls, sense: Sense) -> Self: ...
    @property
    def sense(self) -> Sense: ...

@final
class MaxBiasAnalysis(_Named):
    def __new__(cls) -> Self: ...

@final
class MaxBias:
    @property
    def val(self) -> float: ...

@final
class BinarySpinPass(_Transforming):
    def __new__(cls, vtype: Vtype, prefix: str | None) -> Self: ...
    @property
    def vtype(self) -> Vtype: ...
    @property
    def prefix(self) -> str | None: ...

@final
class BinarySpinInfo:
    @property
    def map(self) -> dict[str, str]: ...
    @property
    def old_vtype(self) -> Vtype: ...
    @property
    def new_vtype(self) -> Vtype: ...

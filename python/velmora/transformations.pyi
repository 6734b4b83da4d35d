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
    def name(self) -> str:
        """Get the name under which the pass stores its result."""
    @property
    def requires(self) -> Sequence[str]:
        """Get the names that must come before it: none."""

class _Transforming(_Named):
    @property
    def invalidates(self) -> Sequence[str]:
        """Get the names that later passes can no longer require: none."""

# Running passes

@final
class PassManager:
    def __new__(cls, passes: Sequence[_Pass] | None = None) -> Self: ...
    def add(self, pass_: _Pass, /) -> None:
        """Append a pass."""
    def run(self, model: Model) -> IR:
        """Run the passes on a copy of a model.

        Parameters
        ----------
        model : Model
            The model to transform. It is left as it is.

        Returns
        -------
        IR
            The transformed model, the results of the analyses and the log of the run.

        Raises
        ------
        CompilationError
            If a pass fails, or requires a name that no pass before it provides.
        """
    def backwards(self, solution: Solution, ir: IR) -> Solution:
        """Map a solution of the transformed model back to the model that was given to `run`.

        Parameters
        ----------
        solution : Solution
            Samples over the variables of `ir.model`. It is left as it is.
        ir : IR
            What `run` returned.

        Returns
        -------
        Solution
            The samples over the original variables, evaluated on the original model.

        Raises
        ------
        CompilationError
            If a pass fails.
        EvaluationError
            If the solution's variables are not those of the transformed model.
        """

@final
class IR:
    @property
    def model(self) -> Model:
        """Get a copy of the transformed model. All copies share one environment."""
    @property
    def cache(self) -> AnalysisCache:
        """Get the results of the analyses, as they were at the end of the run."""
    @property
    def execution_log(self) -> list[LogElement]:
        """Get what each of the manager's passes did, in order."""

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
    def get(self, key: str) -> Any:
        """Get the result of the pass with this name, or None."""
    def max_bias(self) -> MaxBias | None:
        """Get the result of `MaxBiasAnalysis`, or None."""
    def binary_spin_info(self) -> BinarySpinInfo | None:
        """Get the result of `BinarySpinPass`, or None."""
    def if_else_info(self) -> _IfElseInfo | None:
        """Get the choice of the `IfElsePass` named "if-else-info", or None."""
    def __getitem__(self, key: str, /) -> Any: ...

# Passes written in Python. A subclass names itself and its dependencies with class attributes, which a
# property of the base would refuse; at run time the base's members are read-only properties.

@disjoint_base
class BasePass: ...

@disjoint_base
class AnalysisPass:
    name: str
    """The name under which results are stored."""
    requires: Sequence[str]
    """The names of the passes that must come before this one."""
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, model: Model, cache: AnalysisCache) -> Any:
        """Examine a copy of the model.

        Whatever is returned, unless it is None, is stored in the cache under the pass's name.
        """

@disjoint_base
class MetaAnalysisPass:
    name: str
    """The name under which results are stored."""
    requires: Sequence[str]
    """The names of the passes that must come before this one."""
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, pipeline: Sequence[_Pass], cache: AnalysisCache) -> Any:
        """Examine the passes of the running pass manager.

        Whatever is returned, unless it is None, is stored in the cache under the pass's name.
        """

@disjoint_base
class TransformationPass:
    name: str
    """The name under which results are stored."""
    requires: Sequence[str]
    """The names of the passes that must come before this one."""
    invalidates: Sequence[str]
    """The names that later passes can no longer require."""
    def __new__(cls, *args: Any, **kwargs: Any) -> Self: ...
    def run(self, model: Model, cache: AnalysisCache) -> _Outcome:
        """Change the model, or make a new one.

        Returns
        -------
        TransformationOutcome or tuple
            The model to go on with, `ActionType.DidTransform` or `ActionType.DidNothing`, and
            optionally an analysis. The pass must keep no reference to that model.
        """
    def backwards(self, solution: Solution, cache: AnalysisCache) -> Solution:
        """Map a solution of the transformed model back through this pass.

        Under the pass's name, the cache holds the analysis of the very step that is being undone.
        The pass must keep no reference to the solution that it returns.
        """

@final
class TransformationOutcome:
    model: Model
    action: ActionType
    analysis: Any
    def __new__(cls, model: Model, action: ActionType, analysis: Any = None) -> Self: ...
    @staticmethod
    def nothing(model: Model) -> TransformationOutcome:
        """Report that the model was left as it is."""

# Passes made of passes

@final
class Pipeline(_Named):
    def __new__(cls, passes: Sequence[_Pass], name: str | None = None) -> Self: ...
    @property
    def name(self) -> str:
        """Get the name of the pipeline."""
    @property
    def requires(self) -> Sequence[str]:
        """Get the names that passes before the pipeline must provide."""
    @property
    def passes(self) -> list[_Pass]:
        """Get the passes, in order. Built-in ones come as copies."""
    @property
    def satisfies(self) -> set[str]:
        """Get the names that passes after the pipeline may require."""
    def add(self, pass_: _Pass, /) -> None:
        """Append a pass. Every list that holds this pipeline will run it."""
    def clear(self) -> None:
        """Remove all passes. `requires` and `satisfies` stay as they are."""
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
    def sense(self) -> Sense:
        """Get the sense that models are brought to."""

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
    def vtype(self) -> Vtype:
        """Get the type of the new variables."""
    @property
    def prefix(self) -> str | None:
        """Get the prefix of their names; None stands for "x" or "s"."""

@final
class BinarySpinInfo:
    @property
    def map(self) -> dict[str, str]: ...
    @property
    def old_vtype(self) -> Vtype: ...
    @property
    def new_vtype(self) -> Vtype: ...

from collections.abc import Mapping, Sequence
from os import PathLike
from typing import Any, TypeAlias, final, overload

import numpy as np
from numpy.typing import ArrayLike, NDArray

from . import Environment, Model, Sense, Solution, Timing, Variable, Vtype, _Assignment

__all__ = [
    "Qubo",
    "QuboTranslator",
    "BqmTranslator",
    "CqmTranslator",
    "DwaveTranslator",
    "QctrlTranslator",
    "LpTranslator",
    "IbmTranslator",
    "ZibTranslator",
    "AwsTranslator",
    "NumpyTranslator",
]

# An object of an outside package, which need not be installed.
_Foreign: TypeAlias = Any

# Models

@final
class LpTranslator:
    @staticmethod
    def to_zu(file: str | PathLike[str]) -> Model: ...
    @overload
    @staticmethod
    def from_zu(model: Model, filepath: None = None) -> str: ...
    @overload
    @staticmethod
    def from_zu(model: Model, filepath: str | PathLike[str]) -> None: ...

@final
class Qubo:
    @property
    def matrix(self) -> NDArray[np.float64]: ...
    @property
    def variable_names(self) -> list[str]: ...
    @property
    def name(self) -> str: ...
    @property
    def offset(self) -> float: ...
    @property
    def vtype(self) -> Vtype: ...

@final
class QuboTranslator:
    @staticmethod
    def to_zu(
        qubo: NDArray[np.float64] | NDArray[np.int64],
        offset: float | None = None,
        variable_names: Sequence[str] | None = None,
        name: str | None = None,
        vtype: Vtype | None = None,
    ) -> Model: ...
    @staticmethod
    def from_zu(model: Model) -> Qubo: ...

@final
class BqmTranslator:
    @staticmethod
    def to_zu(bqm: _Foreign, name: str | None = None) -> Model: ...
    @staticmethod
    def from_zu(model: Model) -> _Foreign: ...
    @staticmethod
    def translate(
        vars: Sequence[str],
        offset: float,
        linears: NDArray[np.float64],
        linear_indices: NDArray[np.uint64],
        quads: NDArray[np.float64],
        quads_rows: NDArray[np.uint64],
        quads_cols: NDArray[np.uint64],
        vartype: str,
        name: str | None = None,
    ) -> Model: ...

@final
class CqmTranslator:
    @staticmethod
    def to_zu(cqm: _Foreign) -> Model: ...
    @staticmethod
    def from_zu(model: Model) -> _Foreign: ...

# Results

class _ArrayTranslator:
    """Exists for the type checker alone."""

    @staticmethod
    def translate(
        sol_agg: NDArray[np.float64],
        indices: NDArray[np.uint64],
        counts: NDArray[np.uint64],
        energies: NDArray[np.float64],
        timing: Timing | None,
        env: Environment | None,
    ) -> Solution: ...

@final
class NumpyTranslator(_ArrayTranslator):
    @staticmethod
    def to_zu(
        result: ArrayLike,
        energies: NDArray[Any],
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution: ...

@final
class AwsTranslator(_ArrayTranslator):
    @staticmethod
    def to_zu(
        aws_result: Mapping[str, Any], timing: Timing | None = None, env: Environment | None = None
    ) -> Solution: ...

@final
class DwaveTranslator:
    @staticmethod
    def to_zu(
        sample_set: _Foreign, timing: Timing | None = None, env: Environment | None = None
    ) -> Solution: ...
    @staticmethod
    def translate(
        samples: NDArray[np.int64] | NDArray[np.float64],
        variables_order: Sequence[str],
        counts: NDArray[np.int64],
        energy: NDArray[np.float64],
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution: ...

@final
class IbmTranslator:
    @staticmethod
    def to_zu(
        result: _Foreign,
        quadratic_program: _Foreign,
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution: ...
    @staticmethod
    def translate(
        samples: Sequence[Sequence[int]],
        orderings: Sequence[Variable],
        energies: Sequence[float],
        counts: Sequence[int],
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution: ...

@final
class QctrlTranslator:
    @staticmethod
    def to_zu(
        result: Mapping[str, Any], timing: Timing | None = None, env: Environment | None = None
    ) -> Solution: ...
    @staticmethod
    def translate(
        solution_bitstring: str | None,
        solution_bitstring_cost: float | None,
        final_bitstring_distribution: dict[str, int] | None,
        variables_to_bitstring_index_map: dict[str, int] | None,
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution: ...

@final
class ZibTranslator:
    @staticmethod
    def to_zu(model: _Foreign, timing: Timing | None = None, env: Environment | None = None) -> Solution: ...
    @staticmethod
    def translate(
        sample: _Assignment, sense: Sense, timing: Timing | None, env: Environment | None
    ) -> Solution: ...

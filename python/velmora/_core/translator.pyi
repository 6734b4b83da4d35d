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
    r"""Utility class for converting between LP files and symbolic models.

    Examples
    --------
    >>> from velmora._core.translator import LpTranslator
    >>> model = LpTranslator.to_zu("Maximize\n 2 x + 3 y\nSubject To\n cap: x + y <= 4\nEnd")
    >>> model
    Model(name=unnamed, sense=Maximize, objective=2 x + 3 y, constraints=[x + y <= 4])
    >>> LpTranslator.from_zu(model).splitlines()[3:7]
    ['Maximize', ' 2 x + 3 y', 'Subject To', ' cap: 1 x + 1 y <= 4']
    """
    @staticmethod
    def to_zu(file: str | PathLike[str]) -> Model:
        """Convert an LP file into a symbolic `Model`.

        Parameters
        ----------
        file : Path or str
            The path of an LP file, or LP text. A str is a path when a file system entry
            of that name exists, and LP text otherwise.

        Returns
        -------
        Model
            A model in a new environment of its own.

        Raises
        ------
        TypeError
            If `file` is neither a str nor a path.
        TranslationError
            If the file cannot be read, is malformed, or holds what a model cannot.
        """
    @overload
    @staticmethod
    def from_zu(model: Model, filepath: None = None) -> str:
        """Convert a symbolic model to an LP file representation.

        Parameters
        ----------
        model : Model
        filepath : Path or str, optional
            The file to create or replace. It is left alone when the model is refused.

        Returns
        -------
        str or None
            The LP text when no `filepath` is given.

        Raises
        ------
        TranslationError
            If the model has Spin variables, terms of three or more variables, or numbers
            or names that LP text cannot hold; or if the file cannot be written.
        """
    @overload
    @staticmethod
    def from_zu(model: Model, filepath: str | PathLike[str]) -> None:
        """Convert a symbolic model to an LP file representation.

        Parameters
        ----------
        model : Model
        filepath : Path or str, optional
            The file to create or replace. It is left alone when the model is refused.

        Returns
        -------
        str or None
            The LP text when no `filepath` is given.

        Raises
        ------
        TranslationError
            If the model has Spin variables, terms of three or more variables, or numbers
            or names that LP text cannot hold; or if the file cannot be written.
        """

@final
class Qubo:
    """A wrapper around qubo matrices that holds all relevant metadata, e.g., the model offset."""
    @property
    def matrix(self) -> NDArray[np.float64]:
        """The symmetric matrix, as a new array each time."""
    @property
    def variable_names(self) -> list[str]:
        """The name of each row's variable."""
    @property
    def name(self) -> str:
        """The name of the model."""
    @property
    def offset(self) -> float:
        """The constant of the objective."""
    @property
    def vtype(self) -> Vtype:
        """The type of all variables, Binary or Spin."""

@final
class QuboTranslator:
    """Utility class for converting between dense QUBO matrices and symbolic models."""
    @staticmethod
    def to_zu(
        qubo: NDArray[np.float64] | NDArray[np.int64],
        offset: float | None = None,
        variable_names: Sequence[str] | None = None,
        name: str | None = None,
        vtype: Vtype | None = None,
    ) -> Model:
        """Convert a dense QUBO matrix into a model that minimizes `x @ qubo @ x + offset`.

        The matrix need not be symmetric. Its diagonal holds the coefficients of the squares: linear
        terms for Binary variables, but for Spin variables, whose square is 1, a part of the offset.

        Parameters
        ----------
        qubo : NDArray
            A square, contiguous matrix of float64 or int64.
        offset : float, optional
            The constant of the objective.
        variable_names : list[str], optional
            One name for each row. Default is x_0, x_1, ...
        name : str, optional
            The name of the model.
        vtype : Vtype, optional
            The type of all variables. Default is `Vtype.Binary`.

        Returns
        -------
        Model
            A new model with an environment of its own.

        Raises
        ------
        TypeError
            If `qubo` is no contiguous matrix of float64 or int64, or another argument has the
            wrong type.
        TranslationError
            If the matrix is not square.
        VariableNamesError
            If a name is malformed, or there is not one name for each row.
        VariableExistsError
            If a name is given twice.
        """
    @staticmethod
    def from_zu(model: Model) -> Qubo:
        """Convert a model into a dense QUBO matrix.

        The matrix is symmetric and has a row for every variable of the model's environment. The
        linear coefficients stand on its diagonal, also those of Spin variables.

        Parameters
        ----------
        model : Model
            The model to convert.

        Returns
        -------
        Qubo
            The matrix, with the offset, the names and the type of the variables.

        Raises
        ------
        ModelNotQuadraticError
            If the objective has a term of a higher degree.
        ModelNotUnconstrainedError
            If the model has a constraint.
        ModelSenseNotMinimizeError
            If the model is maximized.
        ModelVtypeError
            Unless the variables are all Binary or all Spin.
        TranslationError
            If a term holds a variable that was removed from the environment.
        """

@final
class BqmTranslator:
    """Utility class for converting between dimod.BinaryQuadraticModel (BQM) and symbolic
    models.
    """
    @staticmethod
    def to_zu(bqm: _Foreign, name: str | None = None) -> Model:
        """Convert a `dimod.BinaryQuadraticModel` into a model.

        Parameters
        ----------
        bqm : dimod.BinaryQuadraticModel
            The labels of its variables become their names.
        name : str, optional
            The name of the model.

        Returns
        -------
        Model
            A new model with an environment of its own.

        Raises
        ------
        TypeError
            If `bqm` is no BQM, or a label is no str.
        VariableNamesError
            If a label is no valid name for a variable.
        """
    @staticmethod
    def from_zu(model: Model) -> _Foreign:
        """Convert a model into a `dimod.BinaryQuadraticModel`.

        The BQM has every variable of the model's environment. The model must be one that
        `QuboTranslator.from_zu` takes, and is otherwise refused with the same errors.
        """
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
    """Utility class for converting between dimod.ConstrainedQuadraticModel (CQM) and symbolic
    models.
    """
    @staticmethod
    def to_zu(cqm: _Foreign) -> Model:
        """Convert a `dimod.ConstrainedQuadraticModel` into a model, by way of LP text.

        The labels of its variables and constraints become their names.

        Raises
        ------
        TypeError
            If `cqm` is no CQM.
        ValueError
            If dimod cannot write it as LP text, as with spin variables or soft constraints.
        TranslationError
            If `LpTranslator.to_zu` refuses that text.
        """
    @staticmethod
    def from_zu(model: Model) -> _Foreign:
        """Convert a model into a `dimod.ConstrainedQuadraticModel`, by way of LP text.

        A CQM is always minimized, so the objective of a maximized model is negated.

        Raises
        ------
        TranslationError
            If `LpTranslator.from_zu` refuses the model.
        """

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
    """Utility class for converting between a result consisting of numpy arrays and our solution
    format.
    """
    @staticmethod
    def to_zu(
        result: ArrayLike,
        energies: NDArray[Any],
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution:
        """Convert a solution in the format of numpy arrays to our solution format.
        Note that the optimization sense is always assumed to be minimization.

        Equal rows become one sample, with their number as its count and the energy of the first.
        For a variable that is not Real, a value within 1e-6 of an integer is that integer, and any
        other is cut toward zero.

        Parameters
        ----------
        result : NDArray
            A row for each sample, and a column for each variable in the environment's order.
        energies : NDArray
            The energy of each row.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """

@final
class AwsTranslator(_ArrayTranslator):
    """Utility class for converting between an AWS result and our solution format."""
    @staticmethod
    def to_zu(
        aws_result: Mapping[str, Any], timing: Timing | None = None, env: Environment | None = None
    ) -> Solution:
        """Convert an AWS Braket result to our solution format.

        For a variable that is not Real, a value within 1e-6 of an integer is that integer, and any
        other is cut toward zero.

        Parameters
        ----------
        aws_result : dict[str, Any]
            Holds the arrays "samples" and "energies", as `NumpyTranslator.to_zu` takes them.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """

@final
class DwaveTranslator:
    """Utility class for converting between a DWAVE solution and our solution format."""
    @staticmethod
    def to_zu(sample_set: _Foreign, timing: Timing | None = None, env: Environment | None = None) -> Solution:
        """Convert a DWave SampleSet to our solution format.

        Equal samples are joined. For a variable that is not Real, a value within 1e-6 of an integer
        is that integer, and any other is cut toward zero.

        Parameters
        ----------
        sample_set : dimod.SampleSet
            Its labels are the names of the variables, in any order. A label that the environment
            lacks is a `SampleUnexpectedVariableError`.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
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
    """Utility class for converting between an IBM solution and our solution format."""
    @staticmethod
    def to_zu(
        result: _Foreign,
        quadratic_program: _Foreign,
        timing: Timing | None = None,
        env: Environment | None = None,
    ) -> Solution:
        """Convert an IBM solution to our solution format.

        The measured bits are stored as 0 and 1, also for Spin variables.

        Parameters
        ----------
        result : PrimitiveResult[PubResult]
            The result of a sampler, whose first circuit was measured into the register "meas".
        quadratic_program : QuadraticProgram
            The program that was sampled. Qubit i belongs to the variable that is named like its
            i-th variable, and its objective gives the energies.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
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
    """Utility class for converting between a QCTRL solution and our solution format."""
    @staticmethod
    def to_zu(
        result: Mapping[str, Any], timing: Timing | None = None, env: Environment | None = None
    ) -> Solution:
        """Convert a QCTRL result to our solution format.

        The measured bits are stored as 0 and 1, also for Spin variables.

        Parameters
        ----------
        result : dict[str, Any]
            Holds "solution_bitstring", "solution_bitstring_cost", "final_bitstring_distribution" and
            "variables_to_bitstring_index_map". In that map a name such as "n[3]" stands for the
            variable at position 3 of the environment. A missing entry is a
            `SolutionTranslationError`.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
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
    """Utility class for converting between a Zib solution and our solution format."""
    @staticmethod
    def to_zu(model: _Foreign, timing: Timing | None = None, env: Environment | None = None) -> Solution:
        """Extract a solution from a ZIB model.

        The solution has one sample and the model's sense. For a variable that is not Real, a value
        within 1e-6 of an integer is that integer, and any other is cut toward zero.

        Parameters
        ----------
        model : pyscipopt.Model
            A solved model. Its variables whose names the environment lacks are left out.
        timing : Timing, optional
            The runtime of the algorithm.
        env : Environment, optional
            The environment of the model that was solved. Default is the active one.

        Returns
        -------
        Solution
            A column for every variable of the environment, not yet evaluated.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment is given and none is active.
        SolutionTranslationError
            The base class of the errors below. A result of another shape raises what reading it
            raises, such as AttributeError or KeyError.
        SampleIncorrectLengthError
            Unless the result has one value for every variable of the environment.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
    @staticmethod
    def translate(
        sample: _Assignment, sense: Sense, timing: Timing | None, env: Environment | None
    ) -> Solution: ...

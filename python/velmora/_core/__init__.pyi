from collections.abc import Callable, Iterator, Sequence
from datetime import datetime, timedelta
from types import TracebackType
from typing import Any, ClassVar, Literal, Self, SupportsFloat, TypeAlias, final, overload

import numpy as np
from numpy.typing import NDArray
from typing_extensions import disjoint_base

from .. import transformations as transformations
from . import errors as errors
from . import translator as translator
from . import utils as utils

__all__ = [
    "__version__",
    "__zu_model_version__",
    "__velmora_version__",
    "Vtype",
    "Comparator",
    "Sense",
    "ValueSource",
    "ConstraintType",
    "Environment",
    "Expression",
    "ExpressionIterator",
    "Constant",
    "Linear",
    "Quadratic",
    "HigherOrder",
    "Model",
    "ModelSpecs",
    "ModelMetadata",
    "Variable",
    "Bounds",
    "Constraint",
    "ConstraintCollection",
    "ResultView",
    "Result",
    "ResultIterator",
    "SamplesIterator",
    "SampleIterator",
    "Samples",
    "Sample",
    "Solution",
    "Timing",
    "Timer",
    "Unbounded",
    "translator",
    "transformations",
    "errors",
    "utils",
]

__version__: str
__zu_model_version__: str
__velmora_version__: str

_Operand: TypeAlias = Expression | Variable | SupportsFloat
_Bound: TypeAlias = SupportsFloat | Unbounded | type[Unbounded] | None
_Key: TypeAlias = Variable | str
_Assignment: TypeAlias = dict[str, Any] | dict[Variable, Any] | dict[_Key, Any]
_Floats: TypeAlias = Sequence[float] | NDArray[np.number[Any]]
_Counts: TypeAlias = Sequence[int] | NDArray[np.integer[Any]]

# Bases that exist for the type checker alone: they hold what several classes have in common.

class _Enumeration:
    __hash__: ClassVar[None]  # type: ignore[assignment]
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> str: ...
    def __int__(self) -> int: ...

class _Algebra:
    __array_priority__: ClassVar[float]
    """Convert a string or number to a floating point number, if possible."""
    def __add__(self, other: _Operand, /) -> Expression: ...
    def __radd__(self, other: _Operand, /) -> Expression: ...
    def __sub__(self, other: _Operand, /) -> Expression: ...
    def __rsub__(self, other: _Operand, /) -> Expression: ...
    def __mul__(self, other: _Operand, /) -> Expression: ...
    def __rmul__(self, other: _Operand, /) -> Expression: ...
    def __pow__(self, exponent: int, modulus: None = None, /) -> Expression: ...
    def __neg__(self) -> Expression: ...
    def __le__(self, other: _Operand, /) -> Constraint: ...
    def __ge__(self, other: _Operand, /) -> Constraint: ...

class _Evaluated:
    @property
    def sample(self) -> Sample:
        """Get the sample of the result."""
    @property
    def obj_value(self) -> float | None: ...
    @property
    def constraints(self) -> NDArray[np.bool_] | None:
        """Get this result's feasibility values of all constraints. Note that
        `results.constraints[i]` iff. `model.constraints[i]` is feasible for
        this result.
        """
    @property
    def variable_bounds(self) -> NDArray[np.bool_] | None:
        """Get this result's feasibility values of all variable bounds."""
    @property
    def feasible(self) -> bool | None:
        """Return whether all constraint results are feasible for this result."""

# Variables

@final
class Vtype(_Enumeration):
    """Enumeration of variable types supported by the optimization system.

    Attributes
    ----------
    Binary
        Takes the values 0 and 1.
    Spin
        Takes the values -1 and +1.
    Integer
        Takes whole values within its bounds.
    Real
        Takes any value within its bounds.
    """

    Binary: ClassVar[Vtype]
    """Enumeration of variable types supported by the optimization system.

    Attributes
    ----------
    Binary
        Takes the values 0 and 1.
    Spin
        Takes the values -1 and +1.
    Integer
        Takes whole values within its bounds.
    Real
        Takes any value within its bounds.
    """
    Spin: ClassVar[Vtype]
    """Enumeration of variable types supported by the optimization system.

    Attributes
    ----------
    Binary
        Takes the values 0 and 1.
    Spin
        Takes the values -1 and +1.
    Integer
        Takes whole values within its bounds.
    Real
        Takes any value within its bounds.
    """
    Integer: ClassVar[Vtype]
    """Enumeration of variable types supported by the optimization system.

    Attributes
    ----------
    Binary
        Takes the values 0 and 1.
    Spin
        Takes the values -1 and +1.
    Integer
        Takes whole values within its bounds.
    Real
        Takes any value within its bounds.
    """
    Real: ClassVar[Vtype]
    """Enumeration of variable types supported by the optimization system.

    Attributes
    ----------
    Binary
        Takes the values 0 and 1.
    Spin
        Takes the values -1 and +1.
    Integer
        Takes whole values within its bounds.
    Real
        Takes any value within its bounds.
    """

# The class object itself is the value to pass for a side without limit; calling it raises RuntimeError. A
# constructor typed `NoReturn` would make mypy take the class object for a function and refuse it as a bound.
@final
class Unbounded: ...

@final
class Bounds:
    """Represents bounds for a variable (only supported for real and integer variables).

    Parameters
    ----------
    lower, upper : float, Unbounded or None, optional
        A side that is left out or None keeps the default of the variable's type:
        0 below and no limit above.

    Examples
    --------
    >>> import velmora as vl
    >>> print(vl.Bounds(-1.5, vl.Unbounded))
    { lower: -1.5, upper: unlimited }
    """
    def __new__(cls, lower: _Bound = ..., upper: _Bound = ...) -> Self: ...
    @property
    def lower(self) -> float | Unbounded | None: ...
    @property
    def upper(self) -> float | Unbounded | None: ...

@final
class Environment:
    """Execution context for variable creation and expression scoping.

    An environment holds named, typed and bounded variables. Variables, expressions,
    constraints and models can be combined only when they share one environment.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment() as env:
    ...     x = vl.Variable("x")
    >>> "x" in env
    True
    """

    def encode(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Serialize the environment into a compact binary format.

        This is the preferred method for persisting an environment's state.

        Parameters
        ----------
        compress : bool, optional
            Whether to compress the binary output. Default is `True`.
        level : int, optional
            Compression level (e.g., from 0 to 9). Default is `3`.

        Returns
        -------
        bytes
            Encoded binary representation of the environment.

        Raises
        ------
        CompressionError
            If compression fails.
        """
    def serialize(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Alias for `encode()`.

        See `encode()` for full usage details.
        """
    @classmethod
    def decode(cls, data: bytes) -> Self:
        """Parameters
        ----------
        data : bytes
            The binary data returned from `Environment.encode()`.

        Raises
        ------
        DecodeError
            If decoding fails due to corruption or incompatibility.
        OSError
            If the data is marked compressed but does not decompress.
        """
    @classmethod
    def deserialize(cls, data: bytes) -> Self:
        """Alias for `decode()`.

        See `decode()` for full usage details.
        """
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __new__(cls) -> Self: ...
    def __enter__(self) -> Self:
        """Activate this environment for variable creation.

        Returns
        -------
        Environment
            The current environment (self).

        Raises
        ------
        MultipleActiveEnvironmentsError
            If another environment is already active.
        """
    def __exit__(
        self,
        _exc_type: type[BaseException] | None,
        _exc_value: BaseException | None,
        _traceback: TracebackType | None,
    ) -> None:
        """Deactivate this environment.

        Called automatically at the end of a `with` block.
        """
    def __contains__(self, varname: str, /) -> bool: ...
    @property
    def num_variables(self) -> int: ...
    def get_variable(self, name: str) -> Variable:
        """Get a variable by its label (name).

        Parameters
        ----------
        label : str
            The name/label of the variable

        Returns
        -------
        Variable
            The variable with the specified label/name.

        Raises
        ------
        VariableNotExistingError
            If no variable with the specified name is registered.
        """
    def variables(self) -> list[Variable]: ...
    def equal_contents(self, other: Environment) -> bool: ...

@disjoint_base
class Variable(_Algebra):
    """Represents a symbolic variable within an optimization environment.

    Arithmetic on variables builds an `Expression`; comparing one with `<=`, `>=` or `==`
    builds a `Constraint`, except that `==` between two variables tells whether they are
    the same.

    Parameters
    ----------
    name : str
        Starts with a letter and holds only letters, digits, "_" and ",".
    vtype : Vtype, optional
        Default is `Vtype.Binary`.
    bounds : Bounds, optional
        Only for integer and real variables.
    env : Environment, optional
        Default is the active environment.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     y = vl.Variable("y", vl.Vtype.Integer, vl.Bounds(0, 5))
    >>> print(y)
    y: Integer { lower: 0, upper: 5 }
    """
    def __new__(
        cls,
        name: str,
        vtype: Vtype | None = None,
        bounds: Bounds | None = None,
        env: Environment | None = None,
    ) -> Self: ...
    @property
    def id(self) -> int: ...
    @property
    def name(self) -> str:
        """Get the name of the variable."""
    @property
    def vtype(self) -> Vtype: ...
    @property
    def bounds(self) -> Bounds:
        """Get the bounds of the variable."""
    def __hash__(self) -> int: ...
    @overload  # type: ignore[override]
    def __eq__(self, other: Variable, /) -> bool: ...
    @overload
    def __eq__(self, other: Expression | SupportsFloat, /) -> Constraint: ...

# Expressions

@final
class Expression(_Algebra):
    """Polynomial expression supporting symbolic arithmetic, constraint creation, and encoding.

    An expression is a constant plus linear, quadratic and higher-order terms over the
    variables of one environment. `+`, `-` and `*` take numbers, variables and expressions,
    also in place; `**` takes a non-negative integer; `<=`, `>=` and `==` build a `Constraint`.

    Parameters
    ----------
    env : Environment, optional
        Default is the active environment.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     x, y = vl.Variable("x"), vl.Variable("y")
    >>> e = 2 * x + 3 * x * y
    >>> e -= 1
    >>> e.get_quadratic(x, y)
    3.0
    >>> print(e <= 2)
    3 * x * y + 2 * x <= 3
    >>> vl.Expression.decode(e.encode(), e.environment).equal_contents(e)
    True
    """

    def encode(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Serialize the expression into a compact binary format.

        Parameters
        ----------
        compress : bool, optional
            Whether to compress the data. Default is True.
        level : int, optional
            Compression level (0–9). Default is 3.

        Returns
        -------
        bytes
            Encoded representation of the expression.

        Raises
        ------
        CompressionError
            If compression fails.
        VariableNotExistingError
            If a term holds a removed variable whose slot another variable has taken since.
        """
    def serialize(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Alias for `encode()`.

        See `encode()` for full documentation.
        """
    @classmethod
    def decode(cls, data: bytes, env: Environment) -> Self:
        """Reconstruct an expression from encoded bytes.

        Parameters
        ----------
        data : bytes
            Binary blob returned by `encode()`.
        env : Environment
            The environment whose variables the stored positions stand for.

        Returns
        -------
        Expression
            Deserialized expression object.

        Raises
        ------
        DecodeError
            If decoding fails due to corruption or incompatibility.
        OSError
            If the data is marked compressed but does not decompress.
        """
    @classmethod
    def deserialize(cls, data: bytes, env: Environment) -> Self:
        """Alias for `decode()`.

        See `decode()` for full documentation.
        """
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __new__(cls, env: Environment | None = None) -> Self: ...
    @staticmethod
    def const(val: float, env: Environment | None = None) -> Expression:
        """Create a constant expression.

        Parameters
        ----------
        val : float
            The constant.
        env : Environment, optional
            Default is the active environment.
        """
    @staticmethod
    def deep_clone_many(py_exprs: Sequence[Expression]) -> list[Expression]:
        """Copy expressions of one environment into one new copy of that environment.

        Parameters
        ----------
        py_exprs : list[Expression]

        Returns
        -------
        list[Expression]
        """
    @property
    def environment(self) -> Environment:
        """Get this expression's environment."""
    @property
    def num_variables(self) -> int:
        """Return the number of distinct variables in the expression.

        Returns
        -------
        int
            Number of variables with non-zero coefficients.
        """
    def degree(self) -> int:
        """Get the degree of the expression."""
    def is_constant(self) -> bool: ...
    def has_quadratic(self) -> bool: ...
    def has_higher_order(self) -> bool: ...
    def get_offset(self) -> float:
        """Get the constant (offset) term in the expression.

        Returns
        -------
        float
            The constant term.
        """
    def get_linear(self, variable: Variable) -> float:
        """Get the coefficient of a linear term for a given variable.

        Parameters
        ----------
        variable : Variable

        Returns
        -------
        float
            The coefficient, or 0.0 if not present.
        """
    def get_quadratic(self, u: Variable, v: Variable) -> float:
        """Get the coefficient for a quadratic term (u * v).

        Parameters
        ----------
        u : Variable
        v : Variable

        Returns
        -------
        float
            The coefficient, or 0.0 if not present.
        """
    def get_higher_order(self, variables: Sequence[Variable]) -> float:
        """Get the coefficient for a higher-order term (degree ≥ 3).

        Parameters
        ----------
        variables : tuple of Variable
            A tuple of variables specifying the term.

        Returns
        -------
        float
            The coefficient, or 0.0 if not present.
        """
    def variables(self) -> list[Variable]:
        """Get all variables that are part of this expression.

        Returns
        -------
        list[Variable]
            The list of active variables
        """
    def items(self) -> ExpressionIterator:
        """Iterate over the single components of an expression. An *component* refers to
        a single constant, linear, quadratic, or higher-order term of an expression.

        Returns
        -------
        ExpressionIterator
            The iterator over the expression's components.
        """
    def linear_items(self) -> list[tuple[Variable, float]]:
        """Get all linear components.

        Returns
        -------
        list[tuple[Variable, float]]
            The linear components.
        """
    def quadratic_items(self) -> list[tuple[Variable, Variable, float]]:
        """Get all quadratic components.

        Returns
        -------
        list[tuple[Variable, Variable, float]]
            The quadratic components.
        """
    def higher_order_items(self) -> list[tuple[list[Variable], float]]:
        """Get all higher-order components.

        Returns
        -------
        list[tuple[list[Variable], float]]
            The higher-order components.
        """
    def substitute(self, target: Variable, replacement: Expression | Variable) -> Expression:
        """Substitute every occurrence of a variable in an expression with another expression.

        Parameters
        ----------
        target : Variable
            The variable to replace.
        replacement : Expression or Variable
            What takes its place.

        Returns
        -------
        Expression
            A new expression.

        Raises
        ------
        DifferentEnvsError
            If the three do not share one environment.
        """
    def separate(self, variables: Sequence[Variable]) -> tuple[Expression, Expression]:
        """Separates expression into two expressions based on presence of variables.

        Parameters
        ----------
        variables : list[Variable]
            The variables of which one must at least be present in a left term.

        Returns
        -------
        tuple[Expression, Expression]
            Two expressions, left contains one of the variables right does not, i.e.
            (contains, does not contain)
        """
    def is_equal(self, other: Expression) -> bool:
        """Compare two expressions for equality.

        Parameters
        ----------
        other : Expression
            The expression to which `self` is compared to.

        Returns
        -------
        bool
            If the two expressions are equal.

        Notes
        -----
        The constants are not compared; `equal_contents` compares them too.
        """
    def equal_contents(self, other: Expression) -> bool: ...
    def evaluate(self, sol: Solution) -> NDArray[np.float64]:
        """Evaluate model based on existing solution"""
    def __iadd__(self, other: _Operand, /) -> Self: ...
    def __isub__(self, other: _Operand, /) -> Self: ...
    def __imul__(self, other: _Operand, /) -> Self: ...
    def __eq__(self, other: _Operand, /) -> Constraint: ...  # type: ignore[override]

@final
class ExpressionIterator:
    """Iterate over the single components of an expression.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     e = 2 * vl.Variable("x") + 1
    >>> for component, bias in e.items():
    ...     match component:
    ...         case vl.Constant(): print(bias)
    ...         case vl.Linear(x): print(bias, x.name)
    ...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
    ...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
    1.0
    2.0 x
    """
    def __iter__(self) -> Self: ...
    def __next__(self) -> tuple[Constant | Linear | Quadratic | HigherOrder, float]: ...

@final
class Constant:
    """Convenience class to indicate the empty set of variables of an expression's
    constant term when iterating over the expression's components.

    Note that the bias corresponding to the constant part is not part of this class.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     e = 2 * vl.Variable("x") + 1
    >>> for component, bias in e.items():
    ...     match component:
    ...         case vl.Constant(): print(bias)
    ...         case vl.Linear(x): print(bias, x.name)
    ...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
    ...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
    1.0
    2.0 x
    """

@final
class Linear:
    """Convenience class to indicate the variable of an expression's linear term when
    iterating over the expression's components.

    Note that the bias corresponding to this variable is not part of this class.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     e = 2 * vl.Variable("x") + 1
    >>> for component, bias in e.items():
    ...     match component:
    ...         case vl.Constant(): print(bias)
    ...         case vl.Linear(x): print(bias, x.name)
    ...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
    ...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
    1.0
    2.0 x
    """

    __match_args__ = ("var",)
    @property
    def var(self) -> Variable: ...

@final
class Quadratic:
    """Convenience class to indicate the variables of an expression's quadratic term when
    iterating over the expression's components.

    Note that the bias corresponding to these two variables is not part of this class.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     e = 2 * vl.Variable("x") + 1
    >>> for component, bias in e.items():
    ...     match component:
    ...         case vl.Constant(): print(bias)
    ...         case vl.Linear(x): print(bias, x.name)
    ...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
    ...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
    1.0
    2.0 x
    """

    __match_args__ = ("var_a", "var_b")
    @property
    def var_a(self) -> Variable: ...
    @property
    def var_b(self) -> Variable: ...

@final
class HigherOrder:
    """Convenience class to indicate the set of variables of an expression's higher-order
    term when iterating over the expression's components.

    Note that the bias corresponding to these variables is not part of this class.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     e = 2 * vl.Variable("x") + 1
    >>> for component, bias in e.items():
    ...     match component:
    ...         case vl.Constant(): print(bias)
    ...         case vl.Linear(x): print(bias, x.name)
    ...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
    ...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
    1.0
    2.0 x
    """

    __match_args__ = ("vars",)
    @property
    def vars(self) -> list[Variable]: ...

# Constraints

@final
class Comparator(_Enumeration):
    """Comparison operators used to define constraints.

    Attributes
    ----------
    Eq
        The left side equals the right side.
    Le
        The left side is at most the right side.
    Ge
        The left side is at least the right side.
    """

    Eq: ClassVar[Comparator]
    """Comparison operators used to define constraints.

    Attributes
    ----------
    Eq
        The left side equals the right side.
    Le
        The left side is at most the right side.
    Ge
        The left side is at least the right side.
    """
    Le: ClassVar[Comparator]
    """Comparison operators used to define constraints.

    Attributes
    ----------
    Eq
        The left side equals the right side.
    Le
        The left side is at most the right side.
    Ge
        The left side is at least the right side.
    """
    Ge: ClassVar[Comparator]
    """Comparison operators used to define constraints.

    Attributes
    ----------
    Eq
        The left side equals the right side.
    Le
        The left side is at most the right side.
    Ge
        The left side is at least the right side.
    """

@final
class Constraint:
    """A symbolic constraint formed by comparing an expression to a constant.

    Variables on the right move to the left side, and the constant moves to the right.

    Parameters
    ----------
    lhs : Expression or Variable
    rhs : float, Variable or Expression
    comparator : Comparator
    name : str, optional
        Starts with a letter, but not with "inf" or "nan".

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     x = vl.Variable("x")
    >>> print(vl.Constraint(x + 2, 5, vl.Comparator.Eq))
    x == 3
    """

    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __new__(
        cls, lhs: Expression | Variable, rhs: _Operand, comparator: Comparator, name: str | None = None
    ) -> Self: ...
    @property
    def lhs(self) -> Expression:
        """Get the left-hand side of the constraint"""
    @property
    def rhs(self) -> float:
        """Get the right-hand side of the constraint"""
    @property
    def comparator(self) -> Comparator:
        """Get the comparator of the constraint"""
    @property
    def name(self) -> str | None:
        """Get the name of the constraint."""

@disjoint_base
class ConstraintCollection:
    """A collection of symbolic constraints used to define a model.

    Constraints are kept in order and found by name or by position. They enter and leave
    as copies. The collection that `Model.constraints` returns is a live view: changing it
    changes the model.

    Examples
    --------
    >>> import velmora as vl
    >>> with vl.Environment():
    ...     x, y = vl.Variable("x"), vl.Variable("y")
    >>> constraints = vl.ConstraintCollection()
    >>> constraints += x + y <= 1
    >>> constraints += x >= y, "order"
    >>> print(constraints)
    c0: x + y <= 1
    order: x - y >= 0
    """

    def encode(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Serialize the constraint collection to a binary blob.

        Parameters
        ----------
        compress : bool, optional
            Whether to compress the data. Default is True.
        level : int, optional
            The zstd compression level. Default is 3.

        Returns
        -------
        bytes
            The constraints, without their environment.

        Raises
        ------
        CompressionError
            If compression fails.
        VariableNotExistingError
            If a term holds a removed variable whose slot another variable has taken since.
        """
    def serialize(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Alias for `encode()`."""
    @classmethod
    def decode(cls, data: bytes, env: Environment) -> Self:
        """Deserialize an expression from binary constraint data.

        Parameters
        ----------
        data : bytes
            Binary blob returned by `encode()`.
        env : Environment
            The environment whose variables the stored positions stand for.

        Returns
        -------
        ConstraintCollection
            A new collection over the variables of `env`.

        Raises
        ------
        DecodeError
            If decoding fails due to corruption or incompatibility.
        OSError
            If the data is marked compressed but does not decompress.
        """
    @classmethod
    def deserialize(cls, data: bytes, env: Environment) -> Self:
        """Alias for `decode()`."""
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __new__(cls) -> Self: ...
    def add_constraint(self, constraint: Constraint, name: str | None = None) -> None:
        """Add a constraint to the collection.

        Parameters
        ----------
        constraint : Constraint
            The constraint to add.
        name : str, optional
            Renames `constraint`. An unnamed one is stored as "c" and the number of entries.
        """
    def get(self, item: int | str) -> Constraint: ...
    def remove(self, item: int | str) -> None: ...
    def items(self) -> Iterator[tuple[str, Constraint]]:
        """Iterate over all items (`(name, constraint)`) in the collection."""
    def ctypes(self) -> list[Comparator]:
        """Get all unique constraint types identified using their comparator."""
    def equal_contents(self, other: ConstraintCollection) -> bool: ...
    def __len__(self) -> int: ...
    def __getitem__(self, key: int | str, /) -> Constraint: ...
    def __setitem__(self, key: int | str, constraint: Constraint, /) -> None: ...
    def __iadd__(self, constraint: Constraint | tuple[Constraint, str], /) -> Self: ...
    # Iteration goes through item access at run time, which mypy does not follow.
    def __iter__(self) -> Iterator[Constraint]: ...

# Models

@final
class Sense(_Enumeration):
    """Enumeration of optimization senses supported by the optimization system.

    This enum defines the type of optimization used for a model. The type influences
    the domain and behavior of the model during optimization.
    """

    Min: ClassVar[Sense]
    """Enumeration of optimization senses supported by the optimization system.

    This enum defines the type of optimization used for a model. The type influences
    the domain and behavior of the model during optimization.
    """
    Max: ClassVar[Sense]
    """Enumeration of optimization senses supported by the optimization system.

    This enum defines the type of optimization used for a model. The type influences
    the domain and behavior of the model during optimization.
    """

@final
class ConstraintType(_Enumeration):
    Unconstrained: ClassVar[ConstraintType]
    Equality: ClassVar[ConstraintType]
    Inequality: ClassVar[ConstraintType]
    LessEqual: ClassVar[ConstraintType]
    GreaterEqual: ClassVar[ConstraintType]

@disjoint_base
class Model:
    """A symbolic optimization model consisting of an objective and constraints.

    The objective and the constraints are built from the variables of the model's
    environment. `encode` stores all three as bytes, and `decode` brings them back.

    Parameters
    ----------
    name : str, optional
        Default is "unnamed".
    sense : Sense, optional
        Default is `Sense.Min`.
    env : Environment, optional
        Default is the active environment or, without one, a new environment.

    Examples
    --------
    >>> import velmora as vl
    >>> model = vl.Model("pick", vl.Sense.Max)
    >>> x, y = model.add_variable("x"), model.add_variable("y")
    >>> model.objective = 2 * x + 3 * y
    >>> model.constraints += x + y <= 1
    >>> model
    Model(name=pick, sense=Maximize, objective=2 x + 3 y, constraints=[x + y <= 1])
    """

    def encode(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Serialize the model into a compact binary format.

        Parameters
        ----------
        compress : bool, optional
            Whether to compress the data. Default is True.
        level : int, optional
            The zstd compression level. Default is 3.

        Returns
        -------
        bytes
            The model with its environment, but without its metadata.

        Raises
        ------
        CompressionError
            If compression fails.
        VariableNotExistingError
            If a term holds a removed variable whose slot another variable has taken since.
        """
    def serialize(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Alias for `encode()`."""
    @classmethod
    def decode(cls, data: bytes) -> Self:
        """Reconstruct a model from binary data.

        Parameters
        ----------
        data : bytes
            Binary blob returned by `encode()`.

        Returns
        -------
        Model
            A new model in a new environment.

        Raises
        ------
        DecodeError
            If decoding fails due to corruption or incompatibility.
        OSError
            If the data is marked compressed but does not decompress.
        """
    @classmethod
    def deserialize(cls, data: bytes) -> Self:
        """Alias for `decode()`."""
    name: str
    """Get the name of the model."""
    objective: Expression
    """Get the objective, as a live view."""
    constraints: ConstraintCollection
    """Get the constraints, as a live view."""
    _metadata: ModelMetadata
    def __new__(
        cls, name: str | None = None, sense: Sense | None = None, env: Environment | None = None
    ) -> Self: ...
    @property
    def sense(self) -> Sense:
        """Get the sense of the model"""
    @property
    def environment(self) -> Environment:
        """Get the environment in which this model is defined."""
    @property
    def num_variables(self) -> int:
        """Return the number of variables defined in the model."""
    @property
    def num_constraints(self) -> int:
        """Return the number of constraints defined in the model."""
    def add_variable(
        self, name: str, vtype: Vtype | None = None, lower: _Bound = ..., upper: _Bound = ...
    ) -> Variable:
        """Create a variable in the model's environment.

        Parameters
        ----------
        name : str
        vtype : Vtype, optional
            Default is `Vtype.Binary`.
        lower, upper : float or Unbounded, optional
            Only for integer and real variables, which by default range from 0 upwards.

        Returns
        -------
        Variable

        Raises
        ------
        VariableExistsError
            If the name is taken.
        VariableNamesError
            If the name is not allowed.
        VariableCreationError
            If the type takes no bounds.
        """
    def add_variable_with_fallback(
        self, name: str, vtype: Vtype | None = None, lower: _Bound = ..., upper: _Bound = ...
    ) -> Variable:
        """Create a variable, under another name if the given one is taken.

        The other name is the given one, "_" and a short code. See `add_variable()` for the parameters.

        Returns
        -------
        Variable
        """
    def get_variable(self, name: str) -> Variable:
        """Get a variable of the model's environment by its name.

        Parameters
        ----------
        name : str

        Returns
        -------
        Variable

        Raises
        ------
        VariableNotExistingError
            If no variable has this name.
        """
    def variables(self, active: bool | None = None) -> list[Variable]:
        """Get the variables of the model's environment.

        Parameters
        ----------
        active : bool, optional
            Whether to keep only the variables that occur in the objective.

        Returns
        -------
        list[Variable]
        """
    def vtypes(self) -> list[Vtype]:
        """Get the types of the variables that occur in the objective or in a constraint.

        Returns
        -------
        list[Vtype]
        """
    def set_sense(self, sense: Sense) -> None:
        """Set the optimization sense of the model.

        Parameters
        ----------
        sense : Sense
        """
    def set_objective(self, expression: Expression, sense: Sense | None = None) -> None:
        """Replace the objective by a copy of an expression.

        Parameters
        ----------
        expression : Expression
        sense : Sense, optional
            Default is to keep the current sense.

        Raises
        ------
        VariablesFromDifferentEnvsError
            If the expression's variables are not those of the model.
        """
    def add_objective(self, expression: Expression) -> None: ...
    def add_constraint(self, constraint: Constraint, name: str | None = None) -> None:
        """Add a copy of a constraint to the model.

        Parameters
        ----------
        constraint : Constraint
        name : str, optional
            Renames `constraint`. An unnamed one is stored as "c" and the number of constraints.

        Raises
        ------
        IllegalConstraintNameError
            If the name is not allowed.
        DuplicateConstraintNameError
            If the name is taken.
        VariablesFromDifferentEnvsError
            If the constraint's variables are not those of the model.
        """
    def substitute(self, target: Variable, replacement: Expression | Variable) -> None:
        """Replace a variable in the objective and in every constraint.

        Unless the replacement holds the target, the target is removed from the environment.

        Parameters
        ----------
        target : Variable
        replacement : Expression or Variable

        Raises
        ------
        DifferentEnvsError
            If they do not share the model's environment; nothing is changed then.
        """
    def get_specs(self) -> ModelSpecs: ...
    def satisfies(self, specs: ModelSpecs) -> bool: ...
    def evaluate(self, solution: Solution) -> Solution:
        """Evaluate the model on every sample of a solution.

        Values are matched with variables by name. Constraints and bounds are compared
        exactly, without a tolerance.

        Parameters
        ----------
        solution : Solution
            The samples to evaluate. It is left as it is.

        Returns
        -------
        Solution
            A copy with the objective values, the feasibility and the best sample filled in.

        Raises
        ------
        EvaluationError
            If the solution's variables are not those of the model's environment.
        """
    def evaluate_sample(self, sample: Sample) -> Result:
        """Evaluate the model on a single sample.

        Parameters
        ----------
        sample : Sample
            A value for every variable of the model's environment.

        Returns
        -------
        Result
            The objective value, and which constraints and bounds the sample keeps.

        Raises
        ------
        EvaluationError
            If the sample's variables are not those of the model's environment.
        """
    def violated_constraints(self, sample: Sample) -> ConstraintCollection:
        """Get the constraints that a sample violates.

        Parameters
        ----------
        sample : Sample
            A value for every variable of the model's environment. Others are ignored.

        Returns
        -------
        ConstraintCollection
            Copies of the violated constraints, in the model's order.

        Raises
        ------
        EvaluationError
            If the sample lacks a variable of the model's environment.
        """
    def deep_clone(self) -> Model: ...
    def equal_contents(self, other: Model) -> bool: ...
    def __hash__(self) -> int: ...

@disjoint_base
class ModelSpecs:
    def __new__(
        cls,
        sense: Sense | None = None,
        vtypes: Sequence[Vtype] | None = None,
        constraints: Sequence[ConstraintType] | None = None,
        max_degree: int | None = None,
        max_constraint_degree: int | None = None,
        max_num_variables: int | None = None,
    ) -> Self: ...
    @property
    def sense(self) -> Sense | None: ...
    @property
    def vtypes(self) -> list[Vtype] | None: ...
    @property
    def constraints(self) -> list[ConstraintType] | None: ...
    @property
    def max_degree(self) -> int | None: ...
    @property
    def max_constraint_degree(self) -> int | None: ...
    @property
    def max_num_variables(self) -> int | None: ...
    def satisfies(self, other: ModelSpecs) -> bool:
        """Whether these specs stay within all that `other` states."""

@disjoint_base
class ModelMetadata:
    def __new__(cls) -> Self: ...
    def get_item(self, key: str) -> Any: ...
    def set_item(self, key: str, value: object) -> None: ...
    def del_item(self, key: str) -> None: ...
    def to_dict(self) -> dict[str, Any]: ...
    def __len__(self) -> int: ...
    def __contains__(self, key: str, /) -> bool: ...
    def __getitem__(self, key: str, /) -> Any: ...
    def __setitem__(self, key: str, value: object, /) -> None: ...
    def __delitem__(self, key: str, /) -> None: ...

# Solutions

@final
class ValueSource:
    Raw: ClassVar[ValueSource]
    Obj: ClassVar[ValueSource]
    def __int__(self) -> int: ...

@final
class Solution:
    """The solution object that is obtained by running an algorihtm.

    A `Solution` summarises all data obtained from solving a model: the samples, which
    assign a value to each model variable as the algorithm returned them, metadata about
    their quality such as the objective value, and the runtime.

    It is made by `from_dict` or `from_dicts`, by an algorithm, or by converting another
    solution format with a translator, which needs the environment the model was created in.

    Examples
    --------
    Read the samples after running an algorithm:

    >>> import velmora as vl
    >>> solution = algorithm.run(model)  # doctest: +SKIP
    >>> solution.samples.tolist()  # doctest: +SKIP
    [[1, 0, 1], [0, 0, 1]]

    Convert a D-Wave sample set:

    >>> from velmora.translator import DwaveTranslator  # doctest: +SKIP
    >>> solution = DwaveTranslator.to_zu(sample_set, env=model.environment)  # doctest: +SKIP

    Store a solution and restore it:

    >>> restored = vl.Solution.decode(solution.encode())  # doctest: +SKIP

    Notes
    -----
    - The model's `evaluate` fills in the objective values and the feasibility.
    - `encode` and `decode` serialize and restore solutions.
    """

    def encode(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Serialize the solution into a compact binary format.

        Parameters
        ----------
        compress : bool, optional
            Whether to compress the data. Default is True.
        level : int, optional
            The zstd compression level. Default is 3.

        Returns
        -------
        bytes
            Encoded representation of the solution.

        Raises
        ------
        CompressionError
            If compression fails.
        """
    def serialize(self, compress: bool | None = True, level: int | None = 3) -> bytes:
        """Alias for `encode()`."""
    @classmethod
    def decode(cls, data: bytes) -> Self:
        """Reconstruct a solution object from binary data.

        Parameters
        ----------
        data : bytes
            Binary blob returned by `encode()`.

        Returns
        -------
        Solution
            A new solution.

        Raises
        ------
        DecodeError
            If decoding fails due to corruption or incompatibility.
        OSError
            If the data is marked compressed but does not decompress.
        """
    @classmethod
    def deserialize(cls, data: bytes) -> Self:
        """Alias for `decode()`.

        See `decode()` for full documentation.
        """
    __hash__: ClassVar[None]  # type: ignore[assignment]
    obj_values: NDArray[np.float64] | None
    """Get the objective values of the single samples as a ndarray. A value will be
    None if the sample hasn't yet been evaluated.
    """
    raw_energies: NDArray[np.float64] | None
    """Get the raw energy values of the single samples as returned by the solver /
    algorithm. Will be None if the solver / algorithm did not provide a value.
    """
    @staticmethod
    def from_dict(
        data: _Assignment,
        env: Environment | None = None,
        model: Model | None = None,
        timing: Timing | None = None,
        counts: int | None = None,
        sense: Sense | None = None,
        energy: float | None = None,
    ) -> Solution:
        """Create a `Solution` from a dict that maps variables or variable names to their
        assigned values.

        A given model evaluates the solution at once. Without one, an environment must be
        given or active to determine the variable types.

        Parameters
        ----------
        data : dict[Variable | str, int | float]
            The sample, with a value for every variable of the environment. A variable that is
            not Real takes the integer within 1e-6 of its value, if there is one, and else the
            value cut toward zero.
        env : Environment, optional
            Where the variable types come from.
        model : Model, optional
            Gives the environment and the sense, and evaluates the sample.
        counts : int, optional
            How often the sample occurred. Default is 1.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment or model is given and none is active.
        ValueError
            If `model` is given together with `env` or `sense`.
        SolutionTranslationError
            The base class of the errors about the sample.
        SampleIncorrectLengthError
            If the sample lacks a variable of the environment.
        SampleUnexpectedVariableError
            If the sample has a variable that the environment lacks.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
    @staticmethod
    def from_dicts(
        data: Sequence[_Assignment],
        env: Environment | None = None,
        model: Model | None = None,
        timing: Timing | None = None,
        counts: _Counts | None = None,
        sense: Sense | None = None,
        energies: _Floats | None = None,
    ) -> Solution:
        """Create a `Solution` from dicts that map variables or variable names to their
        assigned values. Equal dicts become one sample with the sum of their counts.

        A given model evaluates the solution at once. Without one, an environment must be
        given or active to determine the variable types.

        Parameters
        ----------
        data : list[dict[Variable | str, int | float]]
            The samples, each with a value for every variable of the environment. A variable
            that is not Real takes the integer within 1e-6 of its value, if there is one, and
            else the value cut toward zero. Dicts compare by the values given.
        env : Environment, optional
            Where the variable types come from.
        model : Model, optional
            Gives the environment and the sense, and evaluates the samples.
        counts : list[int], optional
            How often each dict occurred. Default is 1 for all.
        timing : Timing, optional
            The runtime of the algorithm.
        sense : Sense, optional
            The sense of the model that the solution belongs to. Default: Sense.Min

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment or model is given and none is active.
        ValueError
            If `model` is given together with `env` or `sense`, or `counts` has a wrong length.
        SolutionTranslationError
            The base class of the errors about a sample.
        SampleIncorrectLengthError
            If a sample lacks a variable of the environment.
        SampleUnexpectedVariableError
            If a sample has a variable that the environment lacks.
        SampleIncompatibleVtypeError
            If a value does not fit its variable's type.
        """
    @staticmethod
    def from_counts(
        data: dict[str, int],
        env: Environment | None = None,
        model: Model | None = None,
        timing: Timing | None = None,
        sense: Sense | None = None,
        bit_order: Literal["LTR", "RTL"] = ...,
        energies: _Floats | None = None,
        var_order: Sequence[str] | None = None,
    ) -> Solution:
        """Create a `Solution` from a dict that maps measured bitstrings to counts.

        A given model evaluates the solution at once. Without one, an environment must be
        given or active to determine the variable types. Applies to binary or spin models only:
        '0' stands for binary 0 and spin +1, '1' for binary 1 and spin -1.

        Parameters
        ----------
        data : dict[str, int]
            How often each bitstring was measured.
        env : Environment, optional
            Where the variable types come from.
        model : Model, optional
            Gives the environment and the sense, and evaluates the samples.
        timing : Timing, optional
            The runtime of the algorithm.
        sense : Sense, optional
            The sense of the model that the solution belongs to. Default is `Sense.Min`.
        bit_order : {"RTL", "LTR"}
            Whether the first variable is the last character ("RTL", the default) or the first.

        Raises
        ------
        NoActiveEnvironmentFoundError
            If no environment or model is given and none is active.
        ValueError
            If `model` is given together with `env` or `sense`, a variable is neither binary
            nor spin, or a bitstring has a character other than '0' and '1'.
        SolutionTranslationError
            The base class of the errors about a sample.
        SampleIncorrectLengthError
            If a bitstring's length differs from the number of variables.
        """
    @property
    def runtime(self) -> Timing | None:
        """Get the solver / algorithm runtime."""
    @runtime.setter
    def runtime(self, timing: Timing) -> None: ...
    @property
    def samples(self) -> Samples:
        """Get a view into the samples of the solution."""
    @property
    def results(self) -> ResultIterator:
        """Get an iterator over the single results of the solution."""
    @property
    def counts(self) -> NDArray[np.uint64]:
        """Return how often each sample occurred in the solution."""
    @property
    def sense(self) -> Sense:
        """Get the optimization sense."""
    @property
    def variable_names(self) -> list[str]:
        """Get the names of all variables in the solution."""
    @property
    def best_sample_idx(self) -> int | None:
        """Get the index of the sample with the best objective value."""
    def best(self) -> ResultView | None:
        """Get the best result."""
    def filter(self, f: Callable[[ResultView], bool | np.bool_]) -> Solution:
        """Get a new solution with the samples that satisfy a condition.

        Parameters
        ----------
        f : Callable[[ResultView], bool]
            Sees each result as it was when the filtering began.

        Raises
        ------
        ComputationError
            If `f` raises or returns something other than a bool.
        """
    def filter_feasible(self) -> Solution:
        """Get a new solution with the feasible samples.

        Raises
        ------
        ComputationError
            If the solution has not been evaluated.
        """
    def add_var(self, var: _Key, data: _Floats, vtype: Vtype | None = None) -> None:
        """Append a column with the values of one variable, one for each sample.

        Parameters
        ----------
        var : Variable | str
            A variable, whose own type the column takes, or a name.
        data : list[float]
            The values. A column that is not Real takes the integer within 1e-6 of a value,
            if there is one, and else the value cut toward zero.
        vtype : Vtype, optional
            The type of a column named by `var`. Default is Binary.

        Raises
        ------
        SampleColCreationError
            If `var` was removed from its environment, a value does not fit the column, or
            `data` has not one value for each sample.
        """
    def add_vars(
        self, variables: Sequence[_Key], data: Sequence[_Floats], vtypes: Sequence[Vtype | None] | None = None
    ) -> None:
        """Append a column with the values of each variable, as `add_var` does.

        Parameters
        ----------
        variables : list[Variable | str]
            Variables, whose own types their columns take, or names.
        data : list[list[float]]
            The values of each variable. A column that is not Real takes the integer within 1e-6
            of a value, if there is one, and else the value cut toward zero.
        vtypes : list[Vtype | None], optional
            The type of each column named by a name. Default is Binary.

        Raises
        ------
        SampleColCreationError
            If a column cannot be made as for `add_var`, or `variables` or `vtypes` is shorter
            than `data`. Then no column is added.
        """
    def remove_var(self, var: _Key) -> None: ...
    def remove_vars(self, variables: Sequence[_Key]) -> None: ...
    def expectation_value(self, value_toggle: ValueSource = ...) -> float:
        """Compute the mean of the values, weighted by the counts.

        Parameters
        ----------
        value_toggle : ValueSource, optional
            Whether to read the objective values (the default) or the raw energies.

        Raises
        ------
        ComputationError
            If the solution lacks those values.
        """
    def temperature_weighted(self, beta: float, value_toggle: ValueSource = ...) -> float:
        """Compute the mean of the values, weighted by `count * exp(-beta * value)`.

        Parameters
        ----------
        beta : float
            The inverse temperature, finite and at least 0.
        value_toggle : ValueSource, optional
            Whether to read the objective values (the default) or the raw energies.

        Raises
        ------
        ComputationError
            If `beta` is out of range or the solution lacks those values.
        """
    def cvar(self, alpha: float, value_toggle: ValueSource = ...) -> float:
        """Compute the conditional value at risk: the mean of the lower tail of the values.

        Every sample weighs the same, whatever its count, and the sense is not consulted.

        Parameters
        ----------
        alpha : float
            The share of the samples in the tail, in (0, 1].
        value_toggle : ValueSource, optional
            Whether to read the objective values (the default) or the raw energies.

        Raises
        ------
        ComputationError
            If `alpha` is out of range or the solution lacks those values.
        """
    def feasibility_ratio(self) -> float:
        """Compute the share of feasible samples, weighted by the counts.

        Raises
        ------
        ComputationError
            If the solution has not been evaluated.
        """
    def highest_constraint_violations(self) -> int | None:
        """Get the index of the constraint that is violated most often.

        Returns
        -------
        int | None
            The last of equally often violated constraints, or None without constraints.

        Raises
        ------
        ComputationError
            If the solution has not been evaluated.
        """
    def print(
        self,
        layout: Literal["row", "column"] = ...,
        max_line_length: int = ...,
        max_column_length: int = ...,
        max_lines: int = ...,
        max_var_name_length: int = ...,
        show_metadata: Literal["before", "after", "hide"] = ...,
    ) -> str:
        """Show a solution object as a human-readable string.

        Feasible samples come first, then those with the better objective value, the better
        raw energy and the higher count. Whatever the solution lacks is shown as "?".

        Parameters
        ----------
        layout : Literal["row", "column"], default "column"
            Whether each variable is a row or a column of the table.
        max_line_length : int, default 80
            The number of characters in a line, at least 5. Columns beyond it are left out.
        max_column_length : int, default 5
            The number of characters that a value is rounded to. In the column layout it also
            limits the characters of a variable name.
        max_lines : int, default 10
            How many samples (column layout) or variables (row layout) are shown.
        max_var_name_length : int, default 10
            The number of characters that a variable name is cut to. Ignored in the column layout.
        show_metadata : Literal["before", "after", "hide"], default "after"
            Where the feasibility, raw energy, objective value and count of each sample stand.

        Returns
        -------
        str
            The table, followed by the totals and the timing.

        Raises
        ------
        ValueError
            If an option is not one of its choices, or a limit is too small.
        """
    def __len__(self) -> int: ...
    def __iter__(self) -> ResultIterator: ...
    def __getitem__(self, index: int, /) -> ResultView: ...

@final
class ResultView(_Evaluated):
    """A result view object serves as a view into one row of a solution object.

    The class is read-only, as it only serves for looking into a solution's row: a single
    sample and this sample's metadata. Most properties of a solution are available in the
    singular form: `solution.obj_values`, but `result.obj_value`.

    Examples
    --------
    >>> import velmora as vl
    >>> model = vl.Model()
    >>> model.objective = 2 * model.add_variable("x")
    >>> solution = vl.Solution.from_dict({"x": 1}, model=model)
    >>> result = solution[0]
    >>> result.obj_value, list(result.sample), result.constraints.tolist(), result.feasible
    (2.0, [1], [], True)
    """

    __hash__: ClassVar[None]  # type: ignore[assignment]
    @property
    def obj_value(self) -> float | None:
        """Get the objective value of this sample if present. This is the value computed
        by the corresponding ZuModel.
        """
    @property
    def counts(self) -> int | None:
        """Return how often this result appears in the solution."""
    @property
    def raw_energy(self) -> float | None:
        """Get the raw energy returned by the algorithm if present. This value is not
        guaranteed to be accurate under consideration of the corresponding ZuModel.
        """

@final
class Result(_Evaluated):
    """A result object can be understood as a solution with only one sample.

    It is obtained by calling `model.evaluate_sample` for a single sample. Most properties
    of a solution are available in the singular form: `solution.obj_values`, but
    `result.obj_value`.

    Examples
    --------
    >>> import velmora as vl
    >>> model = vl.Model()
    >>> model.objective = 2 * model.add_variable("x")
    >>> solution = vl.Solution.from_dict({"x": 1}, env=model.environment)
    >>> result = model.evaluate_sample(solution.samples[0])
    >>> result.obj_value, list(result.sample), result.constraints.tolist(), result.feasible
    (2.0, [1], [], True)
    """

    @property
    def obj_value(self) -> float | None:
        """Get the objective value of the result."""

@final
class ResultIterator:
    """An iterator over a solution's results.

    Examples
    --------
    >>> import velmora as vl
    >>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
    >>> for result in solution.results:
    ...     print(result.sample)
    [0, 1]
    [1, 1]
    """
    def __iter__(self) -> Self: ...
    def __next__(self) -> ResultView: ...

@final
class Samples:
    """A samples object is simply a set-like object that contains every different sample
    of a solution.

    The class is read-only, as it is a helper for looking into a solution's different
    samples. `samples[i]` is a `Sample`, and `samples[i, j]` the value of its j-th variable.

    Examples
    --------
    >>> import velmora as vl
    >>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
    >>> print(solution.samples)
    {
      [0, 1]: 1,
      [1, 1]: 1,
    }
    """
    def tolist(self) -> list[list[float]]:
        """Convert the samples into a 2-dimensional list where a row is a single sample and a
        column holds all assignments of a single variable.

        Returns
        -------
        list[list[int | float]]
        """
    def __len__(self) -> int: ...
    def __iter__(self) -> SamplesIterator: ...
    @overload
    def __getitem__(self, index: int, /) -> Sample: ...
    @overload
    def __getitem__(self, index: tuple[int, int], /) -> float: ...

@final
class SamplesIterator:
    """An iterator over a solution's samples.

    Examples
    --------
    >>> import velmora as vl
    >>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0, 1], [1, 1]])
    >>> for sample in solution.samples:
    ...     print(sample)
    [0, 1]
    [1, 1]
    """
    def __iter__(self) -> Self: ...
    def __next__(self) -> Sample: ...

@final
class Sample:
    """A sample object is an assignment of an actual value to each of the models'
    variables.

    The class is read-only, as it is a helper for looking into a single sample of a
    solution. Index it by `Variable`, name or position; `list(sample)` converts it to
    `list[int | float]`.

    Examples
    --------
    >>> import velmora as vl
    >>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0], [1]])
    >>> sample = solution.samples[0]
    >>> sample["y"], list(sample)
    (1, [0, 1])
    """
    def __new__(cls, assignments: Sequence[int], vars: Sequence[Variable]) -> Self: ...
    def to_dict(self) -> dict[str, float]:
        """Convert the sample to a dictionary.

        Returns
        -------
        dict
            The keys are the variable names and the values are the variables' assignments.
        """
    def __len__(self) -> int: ...
    def __iter__(self) -> SampleIterator: ...
    def __getitem__(self, key: _Key | int, /) -> float: ...

@final
class SampleIterator:
    """An iterator over the variable assignments of a solution's sample.

    Examples
    --------
    >>> import velmora as vl
    >>> solution = vl.Solution._build([vl.Vtype.Binary] * 2, ["x", "y"], [[0], [1]])
    >>> for value in solution.samples[0]:
    ...     print(value)
    0
    1
    """
    def __iter__(self) -> Self: ...
    def __next__(self) -> float: ...

@final
class Timer:
    """Used to measure the computation time of an algorithm.

    Examples
    --------
    >>> import velmora as vl
    >>> timer = vl.Timer.start()
    >>> timing = timer.stop()
    >>> timing.qpu is None
    True
    """
    @staticmethod
    def start() -> Timer:
        """Create a timer that starts counting immediately."""
    def stop(self) -> Timing:
        """Get the `Timing` from the timer's start until now."""

@final
class Timing:
    """The object that holds information about an algorithm's runtime.

    It is made by stopping a `Timer`, and a solution carries one as its `runtime`.

    Examples
    --------
    >>> import velmora as vl
    >>> timing = vl.Timer.start().stop()
    >>> timing.add_qpu(0.5)
    >>> timing.qpu
    0.5
    """

    __hash__: ClassVar[None]  # type: ignore[assignment]
    qpu: float | None
    """The seconds spent on the QPU, if any were recorded."""
    @property
    def start(self) -> datetime:
        """The starting time of the algorithm, in UTC."""
    @property
    def end(self) -> datetime:
        """The finishing time of the algorithm, in UTC."""
    @property
    def total(self) -> timedelta:
        """The time from `start` to `end`."""
    @property
    def total_seconds(self) -> float:
        """The time from `start` to `end`, in seconds."""
    def add_qpu(self, value: float) -> None:
        """Add to the time spent on the QPU.

        Parameters
        ----------
        value : float
            In seconds.

        Raises
        ------
        ValueError
            If `value` is negative.
        """

__all__ = [
    "DecodeError",
    "DifferentEnvsError",
    "ModelNotQuadraticError",
    "ModelNotUnconstrainedError",
    "ModelSenseNotMinimizeError",
    "ModelVtypeError",
    "VariableNamesError",
    "MultipleActiveEnvironmentsError",
    "NoActiveEnvironmentFoundError",
    "VariableExistsError",
    "VariableNotExistingError",
    "VariableOutOfRangeError",
    "VariableCreationError",
    "VariablesFromDifferentEnvsError",
    "SolutionTranslationError",
    "SampleIncorrectLengthError",
    "SampleUnexpectedVariableError",
    "SampleIncompatibleVtypeError",
    "IllegalConstraintNameError",
    "TranslationError",
    "ComputationError",
    "EvaluationError",
    "DuplicateConstraintNameError",
    "CompilationError",
    "StartCannotBeInferredError",
    "NoConstraintForKeyError",
    "SampleColCreationError",
    "InternalPanicError",
]

class DecodeError(Exception):
    """Raised when decoding or deserialization of binary data fails.

    This can occur if the encoded data is corrupted, incompatible, or not generated
    by `.encode()`.
    """

class DifferentEnvsError(Exception):
    """Raised when two incompatible environments are passed to a model or operation.

    Unlike `VariablesFromDifferentEnvsError`, this error may occur at the model level
    or in structural operations that require consistency across multiple environments.
    """

class MultipleActiveEnvironmentsError(Exception):
    """Raised when multiple environments are active simultaneously.

    This is a logic error, since `zumodels` only supports one active environment
    at a time. This is enforced to maintain clarity and safety.
    """

class NoActiveEnvironmentFoundError(Exception):
    """Raised when a variable or expression is created without an active environment context.

    This typically happens when not using `with Environment(): ...` and no environment
    was explicitly provided.
    """

class VariableExistsError(Exception):
    """Raised when trying to create a variable with a name that already exists.

    Variable names must be unique within an `Environment`. Attempting to redefine
    a variable with the same name will raise this exception.
    """

class VariableNotExistingError(Exception):
    """Raised when trying to get a variable with a name that does not exist."""

class VariableOutOfRangeError(Exception):
    """Raised when a variable referenced in an expression is out of bounds for the environment.

    This error typically occurs when querying coefficients (linear, quadratic,
    or higher-order) from an `Expression` using a `Variable` whose index does not
    exist in the environment's internal registry.

    This may happen if:
        - A variable is used from a different environment
        - A variable was removed or never registered properly
        - A raw index or tuple refers to a non-existent variable ID
    """

class VariableCreationError(Exception):
    """Raised when an error occurs during the creation of a variable.

    For example, binary and spin variables cannot be created with bounds.
    """

class VariablesFromDifferentEnvsError(Exception):
    """Raised when multiple variables from different environments are used together.

    All variables in an expression or constraint must belong to the same
    `Environment`. Mixing across environments is disallowed to ensure consistency.
    """

class SolutionTranslationError(Exception): ...

class SampleIncorrectLengthError(SolutionTranslationError):
    """Raised when a sample length is different from the number of model variables.

    When an external solution format is translated to an ZuSolution, the number of
    variable assignments in the solution's sample has to exactly match the number of
    variables in the model environment that is passed to the translator.
    """

class SampleUnexpectedVariableError(SolutionTranslationError):
    """Raised when a sample contains a variable with a name that is not present in the environment.

    When a sample is translated to an ZuResult, the currently active environment has to
    contain the same variables as the sample.
    """

class SampleIncompatibleVtypeError(SolutionTranslationError):
    """Raised when a sample's assignments have variable types incompatible with the model's variable types.

    When an external solution format is translated to an ZuSolution, the variable
    assignments are tried to be converted into the model's corresponding variable type.
    This may fail when the assignment types are incompatible.

    Note that conversions with precision loss or truncation are admitted, but
    conversions of variables outside the permitted range will fail.
    """

class IllegalConstraintNameError(Exception):
    """Raised when a constraint is tried to be created with an illegal name."""

class TranslationError(Exception):
    """Raised when an error occurred during translation."""

class ModelNotQuadraticError(TranslationError):
    """Raised when a model is expected to be quadratic but contains higher-order terms.

    Some solvers or transformations require the model to have at most quadratic
    expressions. This error signals that unsupported terms were detected.
    """

class ModelNotUnconstrainedError(TranslationError):
    """Raised when an operation requires an unconstrained model, but constraints are present.

    Some solution methods may only work on unconstrained models, such as when
    transforming a symbolic model to a low-level format.
    """

class ModelSenseNotMinimizeError(TranslationError):
    """Raised when an operation requires a model with minimization sense, but has maximization sense.

    Some model formats only work with minimization sense. In this case, consider
    setting the sense to `minimize` before the transformation, and multiplying the
    objective by `-1` if necessary.
    """

class ModelVtypeError(TranslationError):
    """Raised when an operation has certain constraints on a model's variable types that are violated.

    Some solution methods may only work on models where all variables have the same
    type, or where only certain variable types are permitted.
    """

class VariableNamesError(TranslationError):
    """Raised when the QuboTranslator tries to create a model from a QUBO matrix, but the provided variable names are invalid.

    If variable names are provided to the QuboTranslator, they have to be unique, and the number of names has to match the number of variables in the QUBO matrix.
    """

class ComputationError(Exception):
    """Raised when an error occurred in an internal computation."""

class EvaluationError(Exception):
    """Raised when an error occured during evaluation of a model."""

class DuplicateConstraintNameError(Exception):
    """Raised when a duplicate constraint name is used."""

class CompilationError(RuntimeError):
    """Raised when an error occured during compilation of a model in the PassManager."""

class StartCannotBeInferredError(TypeError):
    """To be raised when the start value in the quicksum cannot be inferred."""

class NoConstraintForKeyError(IndexError):
    """Raised getting a constraint from the constraints that does not exist."""

class SampleColCreationError(RuntimeError):
    """Raised when an error occured during creation of a sample column."""

class InternalPanicError(RuntimeError):
    """Raised when an internal and unrecoverable error occurred."""

// The exception classes of `velmora._core.errors`, and which of them each typed error of the core becomes.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/errors.hpp"
#include "py_bindings/binding/module.hpp"
#include "serialization/errors.hpp"
#include "translator/errors.hpp"

namespace velmora::py {

/// In the order of the module's `__all__`; `CompressionError` is in no module.
enum class ErrorClass : std::uint8_t {
    DecodeError,
    DifferentEnvsError,
    ModelNotQuadraticError,
    ModelNotUnconstrainedError,
    ModelSenseNotMinimizeError,
    ModelVtypeError,
    VariableNamesError,
    MultipleActiveEnvironmentsError,
    NoActiveEnvironmentFoundError,
    VariableExistsError,
    VariableNotExistingError,
    VariableOutOfRangeError,
    VariableCreationError,
    VariablesFromDifferentEnvsError,
    SolutionTranslationError,
    SampleIncorrectLengthError,
    SampleUnexpectedVariableError,
    SampleIncompatibleVtypeError,
    IllegalConstraintNameError,
    TranslationError,
    ComputationError,
    EvaluationError,
    DuplicateConstraintNameError,
    CompilationError,
    StartCannotBeInferredError,
    NoConstraintForKeyError,
    SampleColCreationError,
    InternalPanicError,
    CompressionError,
};

PyError make_error(ErrorClass type, std::string message);

/// ValueError "Expected a non-negative number, received: -1"
PyError negative_number_error(std::string_view number);
PyError negative_number_error(std::int64_t number);

/// How substitution and separation report a `DifferentEnvsErr`.
PyError different_envs_error(DifferentEnvsErr error);

/// TypeError "unsupported type for operation"
PyError unsupported_operand_error();

/// Creates the classes, which `make_error` needs.
void register_errors_module(const Module& errors);

/// Until the import has succeeded, a fault is raised as the binding layer's own panic exception.
void raise_faults_as_internal_panics();

}  // namespace velmora::py

namespace velmora {

py::PyError to_py_error(const VariableCreationErr& error);
py::PyError to_py_error(const VariableNotExistingErr& error);
/// The class for arithmetic and comparisons; see `different_envs_error` for the rest.
py::PyError to_py_error(const DifferentEnvsErr& error);
py::PyError to_py_error(const ModelEnvMismatchErr& error);
py::PyError to_py_error(const IllegalConstraintNameErr& error);
py::PyError to_py_error(const DuplicateConstraintNameErr& error);
py::PyError to_py_error(const ConstraintKeyErr& error);
py::PyError to_py_error(const EvaluationErr& error);
py::PyError to_py_error(const SampleColCreationErr& error);
py::PyError to_py_error(const SampleTranslationErr& error);
py::PyError to_py_error(const SolutionInputErr& error);
py::PyError to_py_error(const ComputationErr& error);
py::PyError to_py_error(const CompressionErr& error);
py::PyError to_py_error(const DecompressionErr& error);
py::PyError to_py_error(const DecodeErr& error);
py::PyError to_py_error(const TranslationErr& error);
py::PyError to_py_error(const UnsuitableModelErr& error);
py::PyError to_py_error(const SolutionTranslationErr& error);

}  // namespace velmora

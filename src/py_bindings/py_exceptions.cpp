#include "py_bindings/py_exceptions.hpp"

#include <array>

#include "py_bindings/binding/guard.hpp"
#include "utils/fault.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

constexpr std::size_t class_count = std::to_underlying(ErrorClass::CompressionError) + 1;

std::array<PyObject*, class_count> classes{};

constexpr PyObject*& class_cell(ErrorClass type) { return classes[std::to_underlying(type)]; }

struct Declaration {
    const char* name;
    PyObject** base;
    const char* doc;
};

const std::array<Declaration, class_count> declarations{{
    {"DecodeError", &PyExc_Exception,
     "Raised when decoding or deserialization of binary data fails.\n\n"
     "This can occur if the encoded data is corrupted, incompatible, or not generated\n"
     "by `.encode()`."},
    {"DifferentEnvsError", &PyExc_Exception,
     "Raised when two incompatible environments are passed to a model or operation.\n\n"
     "Unlike `VariablesFromDifferentEnvsError`, this error may occur at the model level\n"
     "or in structural operations that require consistency across multiple environments."},
    {"ModelNotQuadraticError", &class_cell(ErrorClass::TranslationError),
     "Raised when a model is expected to be quadratic but contains higher-order terms.\n\n"
     "Some solvers or transformations require the model to have at most quadratic\n"
     "expressions. This error signals that unsupported terms were detected."},
    {"ModelNotUnconstrainedError", &class_cell(ErrorClass::TranslationError),
     "Raised when an operation requires an unconstrained model, but constraints are present.\n\n"
     "Some solution methods may only work on unconstrained models, such as when\n"
     "transforming a symbolic model to a low-level format."},
    {"ModelSenseNotMinimizeError", &class_cell(ErrorClass::TranslationError),
     "Raised when an operation requires a model with minimization sense, but has maximization sense.\n\n"
     "Some model formats only work with minimization sense. In this case, consider\n"
     "setting the sense to `minimize` before the transformation, and multiplying the\n"
     "objective by `-1` if necessary."},
    {"ModelVtypeError", &class_cell(ErrorClass::TranslationError),
     "Raised when an operation has certain constraints on a model's variable types that are violated.\n\n"
     "Some solution methods may only work on models where all variables have the same\n"
     "type, or where only certain variable types are permitted."},
    {"VariableNamesError", &class_cell(ErrorClass::TranslationError),
     "Raised when the QuboTranslator tries to create a model from a QUBO matrix, but the provided variable names are invalid.\n\n"
     "If variable names are provided to the QuboTranslator, they have to be unique, and the number of names has to match the number of variables in the QUBO matrix."},
    {"MultipleActiveEnvironmentsError", &PyExc_Exception,
     "Raised when multiple environments are active simultaneously.\n\n"
     "This is a logic error, since `zumodels` only supports one active environment\n"
     "at a time. This is enforced to maintain clarity and safety."},
    {"NoActiveEnvironmentFoundError", &PyExc_Exception,
     "Raised when a variable or expression is created without an active environment context.\n\n"
     "This typically happens when not using `with Environment(): ...` and no environment\n"
     "was explicitly provided."},
    {"VariableExistsError", &PyExc_Exception,
     "Raised when trying to create a variable with a name that already exists.\n\n"
     "Variable names must be unique within an `Environment`. Attempting to redefine\n"
     "a variable with the same name will raise this exception."},
    {"VariableNotExistingError", &PyExc_Exception,
     "Raised when trying to get a variable with a name that does not exist."},
    {"VariableOutOfRangeError", &PyExc_Exception,
     "Raised when a variable referenced in an expression is out of bounds for the environment.\n\n"
     "This error typically occurs when querying coefficients (linear, quadratic,\n"
     "or higher-order) from an `Expression` using a `Variable` whose index does not\n"
     "exist in the environment's internal registry.\n\n"
     "This may happen if:\n"
     "    - A variable is used from a different environment\n"
     "    - A variable was removed or never registered properly\n"
     "    - A raw index or tuple refers to a non-existent variable ID"},
    {"VariableCreationError", &PyExc_Exception,
     "Raised when an error occurs during the creation of a variable.\n\n"
     "For example, binary and spin variables cannot be created with bounds."},
    {"VariablesFromDifferentEnvsError", &PyExc_Exception,
     "Raised when multiple variables from different environments are used together.\n\n"
     "All variables in an expression or constraint must belong to the same\n"
     "`Environment`. Mixing across environments is disallowed to ensure consistency."},
    {"SolutionTranslationError", &PyExc_Exception, nullptr},
    {"SampleIncorrectLengthError", &class_cell(ErrorClass::SolutionTranslationError),
     "Raised when a sample length is different from the number of model variables.\n\n"
     "When an external solution format is translated to an ZuSolution, the number of\n"
     "variable assignments in the solution's sample has to exactly match the number of\n"
     "variables in the model environment that is passed to the translator."},
    {"SampleUnexpectedVariableError", &class_cell(ErrorClass::SolutionTranslationError),
     "Raised when a sample contains a variable with a name that is not present in the environment.\n\n"
     "When a sample is translated to an ZuResult, the currently active environment has to\n"
     "contain the same variables as the sample."},
    {"SampleIncompatibleVtypeError", &class_cell(ErrorClass::SolutionTranslationError),
     "Raised when a sample's assignments have variable types incompatible with the model's variable types.\n\n"
     "When an external solution format is translated to an ZuSolution, the variable\n"
     "assignments are tried to be converted into the model's corresponding variable type.\n"
     "This may fail when the assignment types are incompatible.\n\n"
     "Note that conversions with precision loss or truncation are admitted, but\n"
     "conversions of variables outside the permitted range will fail."},
    {"IllegalConstraintNameError", &PyExc_Exception,
     "Raised when a constraint is tried to be created with an illegal name."},
    {"TranslationError", &PyExc_Exception, "Raised when an error occurred during translation."},
    {"ComputationError", &PyExc_Exception, "Raised when an error occurred in an internal computation."},
    {"EvaluationError", &PyExc_Exception, "Raised when an error occured during evaluation of a model."},
    {"DuplicateConstraintNameError", &PyExc_Exception, "Raised when a duplicate constraint name is used."},
    {"CompilationError", &PyExc_RuntimeError,
     "Raised when an error occured during compilation of a model in the PassManager."},
    {"StartCannotBeInferredError", &PyExc_TypeError,
     "To be raised when the start value in the quicksum cannot be inferred."},
    {"NoConstraintForKeyError", &PyExc_IndexError,
     "Raised getting a constraint from the constraints that does not exist."},
    {"SampleColCreationError", &PyExc_RuntimeError,
     "Raised when an error occured during creation of a sample column."},
    {"InternalPanicError", &PyExc_RuntimeError, "Raised when an internal and unrecoverable error occurred."},
    {"CompressionError", &PyExc_Exception,
     "Raised when an error occurred during the compression step of encoding."},
}};

constexpr std::size_t registered_count = std::to_underlying(ErrorClass::CompressionError);

/// Creates those of the first `count` that are missing and whose base exists.
void create_classes(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [name, base, doc] = declarations[i];
        if (classes[i] || !*base) continue;
        const std::string qualified = concat("velmora._core.errors.", name);
        classes[i] = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, *base, nullptr);
        if (!classes[i]) {
            fault(concat("Failed to initialize new exception type.: ", PyError::fetch().description()));
        }
    }
}

}  // namespace

PyError make_error(ErrorClass type, std::string message) {
    // `CompressionError` is made when it is first raised, after the encoder has released its locks.
    if (!class_cell(type)) create_classes(class_count);
    return {class_cell(type), std::move(message)};
}

PyError negative_number_error(std::string_view number) {
    return {PyExc_ValueError, concat("Expected a non-negative number, received: ", number)};
}

PyError negative_number_error(std::int64_t number) { return negative_number_error(concat(number)); }

PyError different_envs_error(DifferentEnvsErr error) {
    return make_error(ErrorClass::DifferentEnvsError, error.message());
}

PyError unsupported_operand_error() { return {PyExc_TypeError, "unsupported type for operation"}; }

void register_errors_module(const Module& errors) {
    // Some classes are listed before their base.
    create_classes(registered_count);
    create_classes(registered_count);
    for (std::size_t i = 0; i < registered_count; ++i) {
        errors.add(declarations[i].name, Object::borrow(classes[i]));
    }
}

void raise_faults_as_internal_panics() { set_fault_class(class_cell(ErrorClass::InternalPanicError)); }

}  // namespace velmora::py

namespace velmora {

using py::make_error;
using py::PyError;
using enum py::ErrorClass;

PyError to_py_error(const VariableCreationErr& error) {
    using enum VariableCreationErr::Kind;
    if (error.kind == NameExists) return make_error(VariableExistsError, error.message());
    return make_error(error.kind == InvalidName ? VariableNamesError : VariableCreationError,
                      error.message());
}

PyError to_py_error(const SampleTranslationErr& error) {
    using enum SampleTranslationErr::Kind;
    if (error.kind == IncorrectLength) return make_error(SampleIncorrectLengthError, error.message());
    return make_error(
        error.kind == UnexpectedVariable ? SampleUnexpectedVariableError : SampleIncompatibleVtypeError,
        error.message());
}

PyError to_py_error(const SolutionInputErr& error) {
    using enum SolutionInputErr::Kind;
    if (error.kind == Value) return {PyExc_ValueError, error.message()};
    return {error.kind == Overflow ? PyExc_OverflowError : PyExc_RuntimeError, error.message()};
}

PyError to_py_error(const ModelEnvMismatchErr& error) { return {PyExc_RuntimeError, error.message()}; }

PyError to_py_error(const VariableNotExistingErr& error) {
    return make_error(VariableNotExistingError, error.message());
}

PyError to_py_error(const DifferentEnvsErr& error) {
    return make_error(VariablesFromDifferentEnvsError, error.message());
}

PyError to_py_error(const IllegalConstraintNameErr& error) {
    return make_error(IllegalConstraintNameError, error.message());
}

PyError to_py_error(const DuplicateConstraintNameErr& error) {
    return make_error(DuplicateConstraintNameError, error.message());
}

PyError to_py_error(const ConstraintKeyErr& error) {
    return make_error(NoConstraintForKeyError, error.message());
}

PyError to_py_error(const EvaluationErr& error) { return make_error(EvaluationError, error.message()); }

PyError to_py_error(const SampleColCreationErr& error) {
    return make_error(SampleColCreationError, error.message());
}

PyError to_py_error(const CompressionErr& error) { return make_error(CompressionError, error.message()); }

PyError to_py_error(const DecompressionErr& error) { return {PyExc_OSError, error.message()}; }

PyError to_py_error(const DecodeErr& error) { return make_error(DecodeError, error.message()); }

PyError to_py_error(const ComputationErr& error) { return make_error(ComputationError, error.message()); }

PyError to_py_error(const TranslationErr& error) { return make_error(TranslationError, error.message()); }

PyError to_py_error(const UnsuitableModelErr& error) {
    constexpr std::array class_of_kind{ModelNotQuadraticError, ModelNotUnconstrainedError,
                                       ModelSenseNotMinimizeError, ModelVtypeError};
    return make_error(class_of_kind[std::to_underlying(error.kind)], error.message());
}

PyError to_py_error(const SolutionTranslationErr& error) {
    return make_error(SolutionTranslationError, error.message());
}

}  // namespace velmora

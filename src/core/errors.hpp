// The failures that input can cause in the core, as values. `message()` is the text that the user sees;
// which exception class each becomes is decided in py_bindings/py_exceptions.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/variable/vtype.hpp"

namespace velmora {

struct VariableCreationErr {
    enum class Kind : std::uint8_t { NameExists, BoundsNotAllowed, InvalidName, InvalidType };

    Kind kind;
    std::string reason;

    static VariableCreationErr name_exists(std::string_view name);
    static VariableCreationErr bounds_not_allowed(Vtype vtype);
    std::string message() const;
};

struct VariableNotExistingErr {
    static std::string message();
};

struct DifferentEnvsErr {
    static std::string message();
};

struct ModelEnvMismatchErr {
    static std::string message();
};

struct IllegalConstraintNameErr {
    std::string reason;
    std::string message() const;
};

struct DuplicateConstraintNameErr {
    std::string name;
    std::string message() const;
};

struct ConstraintKeyErr {
    std::string reason;

    static ConstraintKeyErr index_out_of_bounds(std::uint64_t index, std::uint64_t length);
    static ConstraintKeyErr no_constraint_for_key(std::string_view name);
    std::string message() const { return reason; }
};

/// The names on which a solution or sample and an environment disagree; at least one list has a name.
struct VariableOcc {
    std::vector<std::string> only_in_sol;
    std::vector<std::string> only_in_env;
};

struct EvaluationErr {
    enum class Subject : std::uint8_t { Solution, Sample };

    Subject subject;
    std::string reason;

    static EvaluationErr variables_mismatch(Subject subject, const VariableOcc& names);
    std::string message() const;
};

struct SampleColCreationErr {
    std::optional<std::string> detail;
    std::string message() const;
};

struct SampleTranslationErr {
    enum class Kind : std::uint8_t { IncorrectLength, UnexpectedVariable, IncompatibleVtype };

    Kind kind;
    std::string variable;  ///< The name that `UnexpectedVariable` is about.

    std::string message() const;
};

/// Data that no solution can be built from.
struct SolutionInputErr {
    enum class Kind : std::uint8_t { Value, Shape, Overflow };

    Kind kind;
    std::string reason;

    std::string message() const { return reason; }
};

struct ComputationErr {
    std::string reason;
    std::string message() const;
};

}  // namespace velmora

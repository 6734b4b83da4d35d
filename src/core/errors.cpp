#include "core/errors.hpp"

#include "utils/text.hpp"

namespace velmora {
namespace {

std::string_view subject_word(EvaluationErr::Subject subject) {
    return subject == EvaluationErr::Subject::Solution ? "solution" : "sample";
}

}  // namespace

VariableCreationErr VariableCreationErr::name_exists(std::string_view name) {
    return {Kind::NameExists, concat("variable '", name, "' already exists")};
}

VariableCreationErr VariableCreationErr::bounds_not_allowed(Vtype vtype) {
    return {Kind::BoundsNotAllowed,
            concat("bounds cannot be set for variable of type ", vtype_name(vtype), '.')};
}

std::string VariableCreationErr::message() const { return "variable creation failed: " + reason; }

std::string VariableNotExistingErr::message() { return "variable does not exists in environment"; }

std::string DifferentEnvsErr::message() {
    return "operation on two variables from different environments is not supported";
}

std::string ModelEnvMismatchErr::message() { return "Environments of the provided models do not match."; }

std::string IllegalConstraintNameErr::message() const { return "Illegal constraint name: " + reason; }

std::string DuplicateConstraintNameErr::message() const { return "duplicate constraint name used: " + name; }

ConstraintKeyErr ConstraintKeyErr::index_out_of_bounds(std::uint64_t index, std::uint64_t length) {
    return {concat("index '", index, "' out of bounds for constraints of len ", length)};
}

ConstraintKeyErr ConstraintKeyErr::no_constraint_for_key(std::string_view name) {
    return {concat("no constraint for key: ", name)};
}

EvaluationErr EvaluationErr::variables_mismatch(Subject subject, const VariableOcc& names) {
    std::vector<std::string> clauses;
    if (!names.only_in_sol.empty()) {
        clauses.push_back(concat(subject_word(subject), " contains variables not present in model: '",
                                 join(names.only_in_sol, ", "), '\''));
    }
    if (!names.only_in_env.empty()) {
        clauses.push_back(
            concat("missing variables in solution present in model: '", join(names.only_in_env, ", "), '\''));
    }
    return {subject, join(clauses, ", and ")};
}

std::string EvaluationErr::message() const {
    return concat("error occurred during ", subject_word(subject), " evaluation: ", reason);
}

std::string SampleColCreationErr::message() const {
    return concat("error when creating sample column", detail ? ": " + *detail : "");
}

std::string SampleTranslationErr::message() const {
    if (kind == Kind::IncorrectLength) {
        return "sample length is different from the number of variables in the environment";
    }
    if (kind == Kind::UnexpectedVariable)
        return concat("found unexpected variable in sample: '", variable, '\'');
    return "sample contains variable assignments incompatible with the model's variable types.";
}

std::string ComputationErr::message() const { return "Encountered error in computation: " + reason; }

}  // namespace velmora

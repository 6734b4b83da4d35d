#pragma once

#include <optional>
#include <string>

#include "core/constraints/comparator.hpp"
#include "core/expression/arithmetic.hpp"

namespace velmora {

/// The name of a constraint that has none; no valid name starts like it.
inline constexpr std::string_view unnamed_marker = "<NN>";

/// `lhs` starts without an offset, but a substitution can give it one.
struct Constraint {
    Expression lhs;
    double rhs;
    Comparator comparator;
    std::string name{unnamed_marker};

    bool is_named() const { return name != unnamed_marker; }
};

using SharedConstraint = Shared<Constraint>;

std::expected<void, IllegalConstraintNameErr> validate_constraint_name(std::string_view name);

/// The right side once the left side's constant has moved over to it.
inline double moved_rhs(double rhs, double constant) { return rhs - constant; }

/// An unnamed constraint; the offset of `lhs` moves to the right side.
Constraint new_constraint(Expression lhs, Comparator comparator, double rhs);

/// A number becomes the right side; a variable or an expression is subtracted from the left.
std::expected<Constraint, DifferentEnvsErr> build_constraint_from_comparison(Expression lhs,
                                                                             Comparator comparator,
                                                                             const Operand& rhs);

std::expected<void, IllegalConstraintNameErr> rename_constraint(Constraint& constraint,
                                                                std::string_view name);

/// Whether the right sides are equal once each left side's constant has moved over, or as they are stored
/// together with those constants.
bool right_sides_equal(const Constraint& a, const Constraint& b);

/// The same relation in the same environment. Names are not compared.
bool constraints_equal(const Constraint& a, const Constraint& b);

}  // namespace velmora

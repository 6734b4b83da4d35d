#include "core/constraints/constraint.hpp"

#include <algorithm>

#include "utils/expected.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

/// No character outside ASCII has a lower-case form that could spell "inf" or "nan".
bool starts_like(std::string_view name, std::string_view lower_case) {
    return std::ranges::equal(name.substr(0, lower_case.size()), lower_case,
                              [](char given, char letter) { return (given | 0x20) == letter; });
}

}  // namespace

std::expected<void, IllegalConstraintNameErr> validate_constraint_name(std::string_view name) {
    const auto refuse = [](const auto&... reason) {
        return std::unexpected(IllegalConstraintNameErr{concat("constraint names ", reason...)});
    };
    if (name.empty()) return refuse("cannot be empty strings");
    if (!starts_with_alphabetic(name)) {
        return refuse("must start with an alphabetical character, is ", first_character(name));
    }
    if (starts_like(name, "inf") || starts_like(name, "nan")) {
        return refuse("cannot start with one of 'inf, nan', is ", name);
    }
    return {};
}

namespace {

/// The right side once the offset of `lhs` has moved over; `lhs` is sorted for the copies to come.
double move_offset(Expression& lhs, double rhs) {
    const double constant = std::exchange(lhs.offset, 0.0);
    lhs.terms.put_in_order();
    return moved_rhs(rhs, constant);
}

}  // namespace

Constraint new_constraint(Expression lhs, Comparator comparator, double rhs) {
    const double moved = move_offset(lhs, rhs);
    return {std::move(lhs), moved, comparator};
}

std::expected<Constraint, DifferentEnvsErr> build_constraint_from_comparison(Expression lhs,
                                                                             Comparator comparator,
                                                                             const Operand& rhs) {
    const auto* number = std::get_if<double>(&rhs);
    if (!number) TRY(subtract_assign(lhs, rhs));
    const double moved = move_offset(lhs, number ? *number : 0.0);
    // Made in place: each move of a left side costs a comparison more than its few instructions, as it reads
    // whole what was just written in parts.
    return std::expected<Constraint, DifferentEnvsErr>(std::in_place, std::move(lhs), moved, comparator);
}

std::expected<void, IllegalConstraintNameErr> rename_constraint(Constraint& constraint,
                                                                std::string_view name) {
    TRY(validate_constraint_name(name));
    constraint.name = name;
    return {};
}

bool right_sides_equal(const Constraint& a, const Constraint& b) {
    // Moved, infinite constants on both sides give NaN; as stored, such a constraint still equals its copy.
    return (a.rhs == b.rhs && a.lhs.offset == b.lhs.offset) ||
           moved_rhs(a.rhs, a.lhs.offset) == moved_rhs(b.rhs, b.lhs.offset);
}

bool constraints_equal(const Constraint& a, const Constraint& b) {
    return a.comparator == b.comparator && right_sides_equal(a, b) && expression_equal_terms(a.lhs, b.lhs);
}

}  // namespace velmora

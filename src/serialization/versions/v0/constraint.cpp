#include "serialization/versions/v0/constraint.hpp"

#include <algorithm>
#include <tuple>

namespace velmora {
namespace {

using Entry = ConstraintCollection::Entry;

enum ConstraintsField : wire::FieldNumber { Lhsides = 1, Rhsides, Comparators, Names };

/// A comparator is stored as its position here, which is not its value.
constexpr std::array comparator_codes{Comparator::Le, Comparator::Eq, Comparator::Ge};

Expression without_offset(const Expression& expression) {
    return {expression.environment, 0.0, expression.terms, expression.era};
}

std::uint64_t comparator_code(const Entry& entry) {
    return std::ranges::find(comparator_codes, entry.constraint.comparator) - comparator_codes.begin();
}

Decoded<Constraint> constraint_at(SerConstraints& message, std::size_t position,
                                  const Environment& environment) {
    Expression lhs = TRY(bind_expression(TRY(std::move(message.lhsides[position].value)), environment));
    const std::uint32_t code = message.comparators[position];
    if (code >= comparator_codes.size()) return decode_error("undefined comparator '", code, '\'');
    Constraint constraint = new_constraint(std::move(lhs), comparator_codes[code], message.rhsides[position]);

    std::string& name = message.names[position];
    if (name == unnamed_marker) name = automatic_constraint_name(position);
    if (const auto renamed = rename_constraint(constraint, name); !renamed)
        return decode_error(renamed.error().reason);
    return constraint;
}

}  // namespace

void encode_ser_constraints(wire::Writer& out, const ConstraintCollection& constraints) {
    // A constant that a substitution left on a left side is written moved over, as the reader would move
    // it, so that what is read back writes these bytes again.
    for (const Entry& entry : constraints)
        out.delimited_element(Lhsides, [&](wire::Writer& lhs) {
            encode_ser_expression(lhs, without_offset(entry.constraint.lhs));
        });
    out.packed_reals(Rhsides, constraints, [](const Entry& entry) {
        return moved_rhs(entry.constraint.rhs, entry.constraint.lhs.offset);
    });
    out.packed_numbers(Comparators, constraints, comparator_code);
    // The keys, because the constraints' own names need not be unique.
    for (const Entry& entry : constraints) out.bytes_element(Names, entry.key);
}

Decoded<SerConstraints> read_ser_constraints(wire::Reader& reader) {
    SerConstraints message;
    TRY(read_message(reader, "SerConstraints",
                     {
                         {Lhsides, "lhsides", message.lhsides},
                         {Rhsides, "rhsides", message.rhsides},
                         {Comparators, "comparators", message.comparators},
                         {Names, "names", message.names},
                     }));
    return message;
}

Decoded<ConstraintCollection> from_ser_constraints(SerConstraints message, const Environment& environment) {
    const std::size_t count = std::min(
        {message.lhsides.size(), message.rhsides.size(), message.comparators.size(), message.names.size()});
    ConstraintCollection constraints;
    for (std::size_t position = 0; position < count; ++position) {
        const Constraint constraint = TRY(constraint_at(message, position, environment));
        // A name seen before takes the later constraint, and so cannot be missing.
        if (!constraints.insert_constraint(constraint))
            std::ignore = constraints.set_constraint(constraint.name, constraint);
    }
    return constraints;
}

}  // namespace velmora

// `SerConstraints`: a constraint collection as four parallel lists.
#pragma once

#include "core/constraints/collection.hpp"
#include "serialization/versions/v0/expression.hpp"

namespace velmora {

void encode_ser_constraints(wire::Writer& out, const ConstraintCollection& constraints);

struct SerConstraints {
    std::vector<wire::Embedded<read_ser_expression>> lhsides;
    std::vector<double> rhsides;
    std::vector<std::uint32_t> comparators;
    std::vector<std::string> names;
};

Decoded<SerConstraints> read_ser_constraints(wire::Reader& reader);

/// As many constraints as the shortest list has elements. A repeated name replaces the earlier constraint.
Decoded<ConstraintCollection> from_ser_constraints(SerConstraints message, const Environment& environment);

}  // namespace velmora

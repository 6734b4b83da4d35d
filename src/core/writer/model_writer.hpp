// Constraints and models as readable, LP-like text in 80 columns.
#pragma once

#include <string>

#include "core/model/model.hpp"

namespace velmora {

/// "x + y <= 3", without the name.
std::string constraint_to_string(const Constraint& constraint);

/// `constraint_to_string` of each entry, in order, with `separator` between them.
void append_constraint_texts(std::string& text, const ConstraintCollection& constraints,
                             std::string_view separator);

/// Every field of the record, one a line.
std::string format_constraint_debug(const Constraint& constraint);

/// "c0: x + y <= 3", one entry a line.
std::string constraint_collection_text(const ConstraintCollection& constraints);

/// The name, the objective, the constraints, the bounds and the variables by type.
std::string model_text(const Model& model);

}  // namespace velmora

// Expressions as algebraic text in 80 columns.
#pragma once

#include <string>

#include "core/expression/expression.hpp"
#include "utils/text_writer.hpp"

namespace velmora {

/// "3 * x * y + 2 * x - 1": by falling degree, without the terms that are zero.
void write_expression(TextWriter& writer, const Expression& expression);
std::string expression_text(const Expression& expression);

/// Every field of the record, one a line.
std::string format_expression_debug(const Expression& expression);

}  // namespace velmora

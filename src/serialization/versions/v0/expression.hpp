// `SerExpression`: a polynomial by the positions of its variables, without its environment.
#pragma once

#include "core/expression/expression.hpp"
#include "serialization/wire/fields.hpp"
#include "serialization/wire/writer.hpp"

namespace velmora {

void encode_ser_expression(wire::Writer& out, const Expression& expression);

/// What has been read of an expression before its environment is known, which a model stores last.
struct UnboundExpression {
    double offset = 0.0;
    TermStore terms;
};

/// The terms are sorted and marked here, whatever the message says about that.
Decoded<UnboundExpression> read_ser_expression(wire::Reader& reader);

/// Fails for a variable past the end of `environment`; one in a ghost slot is as legal as it was when
/// written.
Decoded<Expression> bind_expression(UnboundExpression expression, const Environment& environment);

}  // namespace velmora

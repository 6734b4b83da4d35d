// Walking an expression term by term. A component names the variables of one term.
#pragma once

#include "core/expression/expression.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

struct ExpressionIterator {
    Expression snapshot;
    std::size_t position = 0;  ///< Counts the offset, then the terms by rising degree.
};

struct Constant {};

struct Linear {
    VarRef var;
};

struct Quadratic {
    VarRef var_a;
    VarRef var_b;
};

struct HigherOrder {
    std::vector<VarRef> vars;
};

ClassSpec describe_class(Type<ExpressionIterator>);
ClassSpec describe_class(Type<Constant>);
ClassSpec describe_class(Type<Linear>);
ClassSpec describe_class(Type<Quadratic>);
ClassSpec describe_class(Type<HigherOrder>);

}  // namespace velmora::py

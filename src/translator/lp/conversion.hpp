// From the trees of one LP text to expressions.
#pragma once

#include <cstddef>
#include <optional>

#include "core/expression/expression.hpp"
#include "translator/lp/exprtree.hpp"

namespace velmora {

struct LpContext {
    Environment environment;
    bool allows_keyword_names;
    /// How many more terms and factors may be handled. A few bytes, "(a + b)(c + d)...", can ask for
    /// exponentially many.
    std::size_t work_left;
    /// The slot after the variable last looked up. Files name most variables in the order of their slots,
    /// and this one lies next to the last in memory, where the index entry of its name does not.
    std::size_t next_slot = 0;
};

/// Far more than any text needs that multiplies no sums with each other.
constexpr std::size_t lp_work_allowance(std::size_t text_size) { return (1 << 18) + 16 * text_size; }

LpResult<VarId> lp_create_variable(const LpContext& context, std::string_view name, Vtype vtype,
                                   const std::optional<LazyBounds>& bounds);

/// A name that the environment lacks becomes a Real variable. Only the variables of terms are marked, and
/// every number of the result is finite.
LpResult<Expression> exprtree_to_expression(const ExprTree& tree, LpContext& context);

}  // namespace velmora

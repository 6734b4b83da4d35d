// From the trees of one LP text to expressions.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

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

    /// Arrays that each expression of a text uses while it is read. Kept from one to the next, so that the
    /// thousands of short left sides of a file allocate only what they keep.
    struct Scratch {
        ExprTree tree;
        std::vector<std::optional<VarId>> slots;  ///< Of names found ahead.
        std::vector<LinearTerm> run;              ///< The first terms of a sum, yet to be added to it.
    } scratch;
};

/// Far more than any text needs that multiplies no sums with each other.
constexpr std::size_t lp_work_allowance(std::size_t text_size) { return (1 << 18) + 16 * text_size; }

LpResult<VarId> lp_create_variable(const LpContext& context, std::string_view name, Vtype vtype,
                                   const std::optional<LazyBounds>& bounds);

/// Converts trees that lie one after another, in their order. Their names are found some thousands at a
/// time, across trees, ahead of the conversion, so that each search need not wait for the one before: the
/// names of a large file lie far apart in memory.
class LpConverter {
  public:
    LpConverter(LpContext& context, std::span<const ExprNode> trees);
    LpConverter(const LpConverter&) = delete;
    LpConverter& operator=(const LpConverter&) = delete;
    ~LpConverter();

    /// The next tree, of `size` nodes. A name that the environment lacks becomes a Real variable. Only the
    /// variables of terms are marked, and every number of the result is finite.
    LpResult<Expression> next(std::size_t size);

    /// For a converter made without trees, of one tree whose nodes come in parts while it is parsed: converts
    /// the first of `nodes`, all but the last few, which the nodes after them may give another meaning, and
    /// says how many. About `nodes_to_come` more nodes are expected: a guess, which only tells a long sum how
    /// much room to make for its terms.
    LpResult<std::size_t> take_part(std::span<const ExprNode> nodes, std::size_t nodes_to_come);
    /// What `next` makes of the tree whose first nodes `take_part` took, and whose last ones are `nodes`.
    LpResult<Expression> finish(std::span<const ExprNode> nodes);

  private:
    class Walk;
    std::unique_ptr<Walk> walk_;
};

}  // namespace velmora

#include <algorithm>

#include "translator/lp/bounds.hpp"
#include "translator/lp/conversion.hpp"
#include "translator/lp/keywords.hpp"
#include "translator/lp/lp_translator.hpp"
#include "translator/lp/numbers.hpp"
#include "translator/lp/relation.hpp"
#include "translator/lp/sections.hpp"

namespace velmora {
namespace {

/// A Binary variable cannot have bounds, so one that they change becomes an Integer. As solvers read them, a
/// bounds line before the declaration narrows [0, 1], and one after it sets the sides that it gives, except
/// that an unbounded upper side leaves 1.
LpResult<VarId> create_binary(const LpContext& context, std::string_view name, const LpBounds& bounds,
                              std::size_t declared_after) {
    Bounds range = default_bounds(Vtype::Binary);
    if (const LpBounds::Entry* entry = bounds.find(name)) {
        const auto& [lower, upper] = entry->sides;
        const auto [lower_is_late, upper_is_late] =
            std::pair(entry->lines[0] >= declared_after, entry->lines[1] >= declared_after);
        if (lower) range.lower = lower_is_late ? *lower : Bound(std::max(0.0, lower->value_or(0.0)));
        if (upper && upper_is_late && *upper) range.upper = *upper;
        if (upper && !upper_is_late) range.upper = std::min(1.0, upper->value_or(1.0));
    }
    if (range == default_bounds(Vtype::Binary))
        return lp_create_variable(context, name, Vtype::Binary, std::nullopt);
    return lp_create_variable(context, name, Vtype::Integer, LazyBounds::of(range));
}

LpResult<void> create_declared_variables(const LpSections& sections, const LpContext& context) {
    const LpBounds bounds = TRY(lp_read_bounds(sections.bounds, sections.is_own));
    // A million slots that grow as they come are copied over and over.
    reserve_variables(context.environment,
                      sections.binaries.size() + sections.generals.size() + bounds.entries.size());
    // Plain Binaries come faster all at once. Else, and where one of them would fail, they come one by one,
    // which gives the error; with a million names, each insertion into the index would wait for memory, so
    // the entries of the names a few places on are fetched meanwhile.
    const auto is_allowed = [&](std::string_view name) {
        return context.allows_keyword_names || lp_check_variable_name(name).has_value();
    };
    const bool are_created = bounds.entries.empty() && std::ranges::all_of(sections.binaries, is_allowed) &&
                             create_variables(context.environment, sections.binaries, Vtype::Binary);
    constexpr std::size_t lookahead = 16;
    for (std::size_t i = are_created ? sections.binaries.size() : 0; i < sections.binaries.size(); ++i) {
        if (i + lookahead < sections.binaries.size())
            prefetch_variable_name(context.environment, sections.binaries[i + lookahead]);
        TRY(create_binary(context, sections.binaries[i], bounds, lp_bounds_before_binary(sections, i)));
    }
    for (const std::string_view name : sections.generals) {
        TRY(lp_create_variable(context, name, Vtype::Integer, bounds.of(name)));
    }
    for (const LpBounds::Entry& entry : bounds.entries) {
        if (!find_variable(context.environment, entry.name))
            TRY(lp_create_variable(context, entry.name, Vtype::Real, entry.sides));
    }
    return {};
}

/// Converts the nodes of a tree while it is parsed, a part at a time, so that an objective of millions of
/// terms is never held as a tree: the part stays in the cache from its parsing to its conversion. An error of
/// the conversion waits until the parsing is done, as the text's own errors come first.
class StreamedTree final : public ExprNodeSink {
  public:
    /// Parts of this many nodes.
    static constexpr std::size_t window = 1 << 14;

    StreamedTree(LpContext& context, std::string_view text) : converter_(context, {}), text_(text) {}

    void take_nodes(ExprTree& tree) override {
        if (conversion_) {
            const auto taken = converter_.take_part(tree, nodes_to_come(tree));
            if (taken) {
                taken_ += *taken;
                tree.erase(tree.begin(), tree.begin() + static_cast<std::ptrdiff_t>(*taken));
                return;
            }
            conversion_ = std::unexpected(std::move(taken).error());
        }
        tree.clear();
    }

    LpResult<Expression> finish(const ExprTree& tree) {
        TRY(std::move(conversion_));
        return converter_.finish(tree);
    }

  private:
    /// Judged by how many nodes the text has given so far, up to the last name in `tree`.
    std::size_t nodes_to_come(const ExprTree& tree) const {
        const auto last_name =
            std::ranges::find(tree.rbegin(), tree.rend(), ExprNode::Kind::Var, &ExprNode::kind);
        if (last_name == tree.rend()) return 0;
        const std::string_view name = last_name->name();
        const auto read = static_cast<std::size_t>(name.data() + name.size() - text_.data());
        const std::size_t given = taken_ + static_cast<std::size_t>(tree.rend() - last_name);
        return static_cast<std::size_t>(static_cast<double>(text_.size() - read) / static_cast<double>(read) *
                                        static_cast<double>(given));
    }

    LpConverter converter_;
    std::string_view text_;
    std::size_t taken_ = 0;      ///< Nodes.
    LpResult<void> conversion_;  ///< Failed once a part could not be converted; the rest is then dropped.
};

/// The scratch tree holds some of the nodes meanwhile.
LpResult<Expression> read_expression(std::string_view text, LpContext& context) {
    if (trim_start(text).empty()) return constant_expression(context.environment);
    ExprTree& tree = context.scratch.tree;
    tree.clear();
    StreamedTree streamed(context, text);
    TRY(lp_parse_expression(text, tree, streamed, StreamedTree::window));
    return streamed.finish(tree);
}

/// Names for the constraints without a label: "c" and the position, or the next number that no label takes.
class AutomaticNames {
  public:
    explicit AutomaticNames(std::span<const LpConstraintText> constraints) {
        if (std::ranges::all_of(constraints, [](const auto& each) { return each.label.has_value(); })) return;
        for (const auto& [label, text] : constraints) {
            if (label) labels_.insert(*label, 0);
        }
    }

    std::string next(std::size_t position) {
        number_ = std::max(number_, position);
        while (labels_.contains(concat('c', number_))) ++number_;
        return concat('c', number_++);
    }

  private:
    NameIndex labels_;
    std::size_t number_ = 0;
};

LpResult<Constraint> read_constraint(std::string_view name, const LpRelation& relation, Expression lhs) {
    const auto rhs = lp_parse_number(relation.right);
    if (!rhs) return lp_error("cannot convert rhs to f64: ", relation.right);
    Constraint constraint = new_constraint(std::move(lhs), relation.comparator, *rhs);
    // The name rule's own text, without the prefix that the Python error of a refused name carries.
    if (auto renamed = rename_constraint(constraint, name); !renamed) return lp_error(renamed.error().reason);
    return constraint;
}

/// The left sides of a run of constraints, parsed ahead one after another, so that the names of each are
/// found while those before it are converted.
class LeftSides {
  public:
    explicit LeftSides(ExprTree& trees) : trees_(trees) {}

    /// Parses those of the first constraints until their trees hold some thousands of nodes, stopping
    /// before a malformed one, which is read alone, for its error to come in its turn. Says how many.
    std::size_t parse(std::span<const LpConstraintText> constraints) {
        constexpr std::size_t enough_nodes = 1 << 14;
        trees_.clear();
        relations_.clear();
        sizes_.clear();
        for (const auto& [label, text] : constraints) {
            if (trees_.size() >= enough_nodes) break;
            const auto relation = lp_split_relation(text);
            if (!relation) break;
            const std::size_t start = trees_.size();
            if (!trim_start(relation->left).empty() && !lp_parse_expression(relation->left, trees_)) {
                trees_.erase(trees_.begin() + static_cast<std::ptrdiff_t>(start), trees_.end());
                break;
            }
            relations_.push_back(*relation);
            sizes_.push_back(trees_.size() - start);
        }
        return sizes_.size();
    }

    const ExprTree& trees() const { return trees_; }
    const LpRelation& relation(std::size_t position) const { return relations_[position]; }
    /// How many nodes the tree of a left side has: 0 for a blank one, which is a constant.
    std::size_t size(std::size_t position) const { return sizes_[position]; }

  private:
    ExprTree& trees_;
    std::vector<LpRelation> relations_;
    std::vector<std::size_t> sizes_;
};

LpResult<void> read_constraints(const LpSections& sections, Model& model, LpContext& context) {
    AutomaticNames automatic(sections.constraints);
    const auto next_name = [&](const LpConstraintText& constraint) -> LpResult<std::string> {
        std::string name =
            constraint.label ? std::string(*constraint.label) : automatic.next(model.constraints.size());
        if (!sections.is_own) TRY(lp_check_label(name));
        return name;
    };
    const auto insert = [&](LpResult<Constraint> constraint) -> LpResult<void> {
        return as_lp_result(model.constraints.insert_constraint(TRY(std::move(constraint))));
    };
    model.constraints.reserve(sections.constraints.size());
    LeftSides left_sides(context.scratch.tree);
    for (std::span<const LpConstraintText> unread = sections.constraints; !unread.empty();) {
        const std::size_t parsed = left_sides.parse(unread);
        // A malformed constraint comes next: read alone, it gives its error after its name's.
        if (parsed == 0) {
            const std::string name = TRY(next_name(unread.front()));
            const auto relation = lp_split_relation(unread.front().text);
            if (!relation) return lp_error("malformed constraint: ", name);
            TRY(insert(read_constraint(name, *relation, TRY(read_expression(relation->left, context)))));
            unread = unread.subspan(1);
            continue;
        }
        LpConverter converter(context, left_sides.trees());
        for (std::size_t i = 0; i < parsed; ++i) {
            const std::string name = TRY(next_name(unread[i]));
            Expression lhs = left_sides.size(i) == 0 ? constant_expression(context.environment)
                                                     : TRY(converter.next(left_sides.size(i)));
            TRY(insert(read_constraint(name, left_sides.relation(i), std::move(lhs))));
        }
        unread = unread.subspan(parsed);
    }
    return {};
}

}  // namespace

LpResult<Model> lp_read_model(std::string_view text) {
    const LpSections sections = TRY(lp_read_sections(text));
    Model model = new_model(sections.name, sections.sense.value_or(Sense::Min));
    LpContext context{model.environment, sections.is_own, lp_work_allowance(text.size())};
    TRY(create_declared_variables(sections, context));

    if (sections.has_second_objective) return lp_error("cannot have multiple objectives in model");
    if (!sections.sense) return lp_error("must have an objective in model");
    model.objective = TRY(read_expression(sections.objective, context));

    TRY(read_constraints(sections, model, context));
    return model;
}

}  // namespace velmora

#include <algorithm>
#include <boost/dynamic_bitset.hpp>
#include <cmath>

#include "translator/lp/keywords.hpp"
#include "translator/lp/lp_translator.hpp"
#include "translator/lp/relation.hpp"

namespace velmora {
namespace {

/// Only a decoded blob can hold a variable name that is no name of the format, which would be read back as
/// other variables or not at all.
LpResult<void> check_written_name(std::string_view name) {
    TRY(lp_check_variable_name(name));
    return as_lp_result(validate_variable_name(name));
}

/// Packs texts into lines. The blank between two texts is not counted, so a line can be one character wider.
class LinePacker {
  public:
    void add(std::string_view text) {
        constexpr std::size_t width = 88;
        if (line_.size() + text.size() > width) lines_.push_back(std::exchange(line_, {}));
        if (!line_.empty()) line_ += ' ';
        line_ += text;
    }

    std::vector<std::string> finish() {
        if (!line_.empty()) lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

  private:
    std::vector<std::string> lines_;
    std::string line_;
};

/// Appends `parts` with a blank after every sign.
void append_spaced(std::string& text, std::string_view parts) {
    for (const char c : parts) {
        text += c;
        if (c == '+' || c == '-') text += ' ';
    }
}

auto not_finite(double value) {
    return lp_error("cannot create an LP file from a model with the number ", value, " in it");
}

class Writer {
  public:
    explicit Writer(const Model& model)
        : model_(model), listed_(model_variable_ids(model)), environment_(lock_or_panic(model.environment)) {}

    LpResult<std::string> write() {
        std::string name = model_.name;
        std::ranges::replace_if(name, [](char c) { return c == '\n' || c == '\r'; }, ' ');
        append(text_, lp_first_comment, ' ', name, '\n', lp_second_comment, ' ', name, "\n\n");
        TRY(write_objective());
        TRY(write_constraints());
        TRY(write_bounds());
        TRY(write_type_list("Binaries", Vtype::Binary));
        const std::size_t before_generals = text_.size();
        TRY(write_type_list("Generals", Vtype::Integer));
        append(text_, text_.size() == before_generals ? "\n" : "", "End\n");
        return std::move(text_);
    }

  private:
    LpResult<void> write_objective() {
        LinePacker packer;
        TRY(for_each_part(model_.objective, true, [&](std::string_view part) { packer.add(part); }));
        append(text_, format_sense(model_.sense), '\n');
        const std::vector<std::string> lines = packer.finish();
        for (const std::string& line : lines) {
            text_ += ' ';
            append_spaced(text_, line);
            if (line.ends_with('+')) text_.pop_back();
            text_ += '\n';
        }
        if (lines.empty()) text_ += '\n';
        return {};
    }

    LpResult<void> write_constraints() {
        text_ += "Subject To\n";
        for (const auto& [name, constraint] : model_.constraints) {
            TRY(as_lp_result(validate_constraint_name(name)));
            TRY(lp_check_label(name));
            // In a large model every name is a cache miss; this way they overlap.
            for (const VarId id : constraint.lhs.terms->active) __builtin_prefetch(&environment_->at(id));
            append(text_, ' ', name, ": ");
            const std::size_t start = text_.size();
            TRY(for_each_part(constraint.lhs, false, [&](std::string_view part) {
                if (text_.size() != start) text_ += ' ';
                append_spaced(text_, part);
            }));
            // Solvers drop or refuse a constant on the left.
            const double constant = constraint.lhs.offset;
            const double rhs = constant == 0.0 ? constraint.rhs : constraint.rhs - constant;
            if (std::isnan(rhs)) return not_finite(rhs);
            append(text_, ' ', lp_comparator_token(constraint.comparator), ' ', rhs, '\n');
        }
        if (model_.constraints.empty()) text_ += '\n';
        return {};
    }

    LpResult<void> write_bounds() {
        text_ += "Bounds\n";
        const std::size_t start = text_.size();
        for (const Variable& variable : environment_->variables) {
            const std::string_view name = variable.name;
            const Vtype vtype = variable.vtype;
            const Bounds bounds = variable.bounds();
            if (vtype == Vtype::Spin) return lp_error("LP files cannot contain variables of type SPIN");
            if (!takes_bounds(vtype)) continue;
            TRY(check_written_name(name));
            for (const Bound& side : {bounds.lower, bounds.upper}) {
                if (side && std::isnan(*side)) return not_finite(*side);
            }
            if (bounds.upper) {
                append(text_, ' ', bounds.lower.value_or(-HUGE_VAL), " <= ", name, " <= ", *bounds.upper,
                       '\n');
            } else if (bounds.lower) {
                append(text_, ' ', name, " >= ", *bounds.lower, '\n');
            } else {
                append(text_, ' ', name, " free\n");
            }
        }
        if (text_.size() == start) text_ += '\n';
        return {};
    }

    LpResult<void> write_type_list(std::string_view title, Vtype vtype) {
        LinePacker packer;
        std::string_view previous;
        for (const VarId id : listed_) {
            const Variable& variable = environment_->at(id);
            if (variable.vtype != vtype) continue;
            TRY(check_written_name(variable.name));
            TRY(lp_check_adjacent_names(std::exchange(previous, variable.name), variable.name));
            packer.add(variable.name);
        }
        const std::vector<std::string> lines = packer.finish();
        if (!lines.empty()) append(text_, title, '\n', join(lines, "\n"), '\n');
        return {};
    }

    /// Calls `emit` for the parts of an expression in turn: "[", "2 x * y", "]", "+", "3 x", "-4 y", "+5".
    template <class Emit>
    LpResult<void> for_each_part(const Expression& expression, bool is_objective, Emit emit) {
        const Terms& terms = *expression.terms;
        era_ = expression.era;
        if (std::ranges::any_of(terms.higher_order,
                                [](const auto& term) { return term.coefficient != 0.0; })) {
            return lp_error("cannot create an LP file from a model with higher order terms");
        }
        bool is_first = true;
        for (const auto& [u, v, coefficient] : terms.quadratic) {
            if (coefficient == 0.0) continue;
            if (is_first) emit("[");
            const double written = is_objective ? coefficient + coefficient : coefficient;
            emit(TRY(term_text(written, std::exchange(is_first, false), {u, v})));
        }
        if (!is_first) emit(is_objective ? "] / 2" : "]");

        bool needs_plus = !std::exchange(is_first, true);
        const auto emit_linear = [&](std::string_view part) {
            if (std::exchange(needs_plus, false)) emit("+");
            emit(part);
        };
        for (const auto& [variable, coefficient] : terms.linear) {
            if (coefficient != 0.0)
                emit_linear(TRY(term_text(coefficient, std::exchange(is_first, false), {variable})));
        }
        if (!std::isfinite(expression.offset)) return not_finite(expression.offset);
        if (!is_objective) return {};
        // Zero terms, which name live variables whatever their expressions meant.
        era_ = environment_->era;
        for (const VarId variable : without_terms()) emit_linear(TRY(term_text(0.0, false, {variable})));
        if (expression.offset != 0.0) emit(TRY(term_text(expression.offset, false, {})));
        return {};
    }

    /// Valid until the next call.
    LpResult<std::string_view> term_text(double coefficient, bool is_first,
                                         std::initializer_list<VarId> factors) {
        if (!std::isfinite(coefficient)) return not_finite(coefficient);
        term_.clear();
        if (!is_first && coefficient >= 0.0) term_ += '+';
        append(term_, coefficient);
        for (std::string_view separator = " "; const VarId factor : factors) {
            if (!environment_->holds(factor, era_)) {
                return lp_error("cannot create an LP file from a model that uses a removed variable");
            }
            append(term_, std::exchange(separator, " * "), environment_->variables[factor].name);
        }
        return term_;
    }

    /// The variables of the constraints for which the objective has no term, and then the binaries that only
    /// its zero terms hold: a solver knows a variable from a term or a bounds line, not from a type list.
    std::vector<VarId> without_terms() const {
        boost::dynamic_bitset<> seen(environment_->variables.size());
        model_.objective.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
            if (coefficient == 0.0) return;
            for (const VarId factor : factors) seen.set(factor);
        });
        std::vector<VarId> unseen;
        for (const auto& [name, constraint] : model_.constraints) {
            for (const VarId id : constraint.lhs.terms->active) {
                if (!seen.test_set(id) && environment_->is_live(id)) unseen.push_back(id);
            }
        }
        for (const VarId id : model_.objective.terms->active) {
            if (!seen.test_set(id) && environment_->is_live(id) &&
                environment_->at(id).vtype == Vtype::Binary)
                unseen.push_back(id);
        }
        return unseen;
    }

    const Model& model_;
    std::vector<VarId> listed_;  ///< Made first, since that takes the environment's lock.
    Locked<EnvironmentRecord> environment_;
    /// The era of the expression being written: a slot emptied since then is a removed variable's, also
    /// when another variable has taken it.
    Era era_ = 0;
    std::string text_;
    std::string term_;
};

}  // namespace

LpResult<std::string> lp_write_model(const Model& model) { return Writer(model).write(); }

}  // namespace velmora

#include "core/writer/expression_writer.hpp"

#include <cmath>

#include "utils/debug_text.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

/// Writes the terms of one sum, of which only the first goes without "+ ". A slot that another variable has
/// taken since era `era` holds the removed variable for the sum, which is written as an empty slot is.
class SumWriter {
  public:
    SumWriter(TextWriter& writer, const EnvironmentRecord& environment, Era era)
        : writer_(writer), environment_(environment), era_(era), is_stale_(environment.may_be_stale(era)) {}

    void write(const std::vector<LinearTerm>& terms) {
        for (const auto& [variable, coefficient] : terms) write_term(std::array{variable}, coefficient);
    }
    void write(const std::vector<QuadraticTerm>& terms) {
        for (const auto& [u, v, coefficient] : terms) write_term(std::array{u, v}, coefficient);
    }
    void write(const std::vector<HigherOrderTerm>& terms) {
        for (const auto& [factors, coefficient] : terms) write_term(Terms::as_span(factors), coefficient);
    }

    /// A constant has no factors.
    void write_term(std::span<const VarId> factors, double coefficient) {
        if (coefficient == 0.0) return;
        piece_.clear();
        if (std::exchange(is_first_, false)) {
            if (coefficient < 0.0) piece_ += '-';
        } else {
            writer_.write_separator();
            piece_ += coefficient < 0.0 ? "- " : "+ ";
        }
        std::string_view times;
        if (factors.empty() || std::abs(coefficient) != 1.0) {
            append(piece_, std::abs(coefficient));
            times = " * ";
        }
        for (const VarId factor : factors) append(piece_, std::exchange(times, " * "), name_of(factor));
        writer_.write_fitted(piece_);
    }

  private:
    std::string_view name_of(VarId factor) const {
        if (is_stale_) [[unlikely]]
            return environment_.name_for(factor, era_);
        return environment_.at(factor).name;
    }

    TextWriter& writer_;
    const EnvironmentRecord& environment_;
    Era era_;
    bool is_stale_;
    std::string piece_;
    bool is_first_ = true;
};

std::string marks_text(const TermStore& terms) {
    auto bits = DebugText::list(Layout::MultiLine);
    auto marked = terms->active.begin();
    for (std::uint64_t index = 0; index < terms.active_length(); ++index) {
        const bool is_set = marked != terms->active.end() && *marked == index;
        bits.item(is_set ? "1" : "0");
        if (is_set) ++marked;
    }
    return concat("BitSet { bits: ", terms.active_length(), " } ", bits.finish());
}

}  // namespace

void write_expression(TextWriter& writer, const Expression& expression) {
    const auto environment = lock_or_panic(expression.environment);
    SumWriter sum(writer, *environment, expression.era);
    sum.write(expression.terms->higher_order);
    sum.write(expression.terms->quadratic);
    sum.write(expression.terms->linear);
    sum.write_term({}, expression.offset);
}

std::string expression_text(const Expression& expression) {
    TextWriter writer;
    write_expression(writer, expression);
    return std::move(writer.text);
}

std::string format_expression_debug(const Expression& expression) {
    const auto environment = lock_or_panic(expression.environment);
    const auto text_of = [&](const auto& terms) {
        TextWriter writer;
        SumWriter(writer, *environment, expression.era).write(terms);
        return std::move(writer.text);
    };
    const TermStore& terms = expression.terms;
    return DebugText::record("Expression", Layout::MultiLine)
        .field("environment_id", concat(environment->id))
        .field("offset", debug_number_text(expression.offset))
        .field("linear", text_of(terms->linear))
        .field("quadratic", terms.has_quadratic() ? text_of(terms->quadratic) : "None")
        .field("higher_order", expression.has_higher_order() ? text_of(terms->higher_order) : "None")
        .field("active", marks_text(terms))
        .field("num_variables", concat(expression.num_variables()))
        .finish();
}

}  // namespace velmora

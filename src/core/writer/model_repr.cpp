#include "core/writer/model_repr.hpp"

#include <array>

#include "core/writer/model_writer.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

/// The sums of the linear, the quadratic and the higher-order terms: "-2 x + y", "x ^ 2 - 3 x * y". A stale
/// term is written with a removed variable's name.
std::array<std::string, 3> sums_by_degree(const Expression& expression) {
    const auto environment = lock_or_panic(expression.environment);
    const bool is_stale = environment->may_be_stale(expression.era);
    const auto name_of = [&](VarId factor) -> std::string_view {
        if (is_stale) [[unlikely]]
            return environment->name_for(factor, expression.era);
        return environment->at(factor).name;
    };
    std::array<std::string, 3> sums;
    expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
        if (coefficient == 0.0) return;
        std::string& sum = sums[std::min(factors.size(), sums.size()) - 1];
        const bool subtracts = !sum.empty() && coefficient < 0.0;
        if (!sum.empty()) sum += subtracts ? " - " : " + ";
        if (coefficient != 1.0) append(sum, subtracts ? -coefficient : coefficient, ' ');
        sum += name_of(factors[0]);
        if (factors.size() == 2 && factors[0] == factors[1]) return append(sum, " ^ 2");
        for (const VarId factor : factors.subspan(1)) append(sum, " * ", name_of(factor));
    });
    return sums;
}

std::string objective_text(const Expression& objective) {
    std::string text;
    const auto add_part = [&](std::string_view part) {
        if (!text.empty()) text += part.starts_with('-') ? " " : " + ";
        text += part.empty() ? "0" : part;
    };
    const auto [linear, quadratic, higher_order] = sums_by_degree(objective);
    if (!linear.empty()) add_part(linear);
    if (objective.terms.has_quadratic()) add_part(quadratic);
    if (objective.has_higher_order()) add_part(higher_order);
    if (objective.offset != 0.0)
        add_part(objective.offset < 0.0 ? concat("- ", -objective.offset) : concat(objective.offset));
    std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
    return text;
}

}  // namespace

std::string model_repr(const Model& model) {
    std::string text = concat("Model(name=", model.name, ", sense=", format_sense(model.sense),
                              ", objective=", objective_text(model.objective), ", constraints=[");
    append_constraint_texts(text, model.constraints, ", ");
    text += "])";
    return text;
}

}  // namespace velmora

#include "transformations/passes/transformation/binary_spin.hpp"

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>

#include "transformations/passes/transformation/affine_substitution.hpp"
#include "utils/sqids.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

using Renaming = BinarySpinInfo::Renaming;

std::string prefix_text(const std::optional<std::string>& prefix) {
    return prefix ? concat("Some(", debug_string_text(*prefix), ')') : "None";
}

std::vector<VarId> variables_of_type(const Environment& environment, Vtype vtype) {
    const auto record = lock_or_panic(environment);
    std::vector<VarId> ids = record->live_ids();
    std::erase_if(ids, [&](VarId id) { return record->at(id).vtype != vtype; });
    return ids;
}

std::vector<Renaming> choose_names(const Environment& environment, std::span<const VarId> ids,
                                   std::string_view prefix) {
    const auto record = lock_or_panic(environment);
    std::vector<Renaming> map;
    map.reserve(ids.size());
    for (const VarId id : ids) {
        std::string name = concat(prefix, '_', record->at(id).name);
        if (record->is_taken(name)) append(name, '_', sqids_encode(id));
        map.push_back({std::string(record->at(id).name), std::move(name)});
    }
    return map;
}

/// Cells outside the type's two values wrap around, and a column of any other type stays as it is.
SampleCol column_as(Vtype old_vtype, const SampleCol& column) {
    return column.visit([&]<class Cell>(std::span<const Cell> values) {
        const auto converted = [&](auto convert) {
            std::vector<decltype(convert(Cell{}))> cells(values.size());
            std::ranges::transform(values, cells.begin(), convert);
            return SampleCol(column.varid(), std::move(cells));
        };
        if constexpr (std::same_as<Cell, std::uint8_t>) {
            if (old_vtype == Vtype::Spin) return converted([](Cell x) { return std::int8_t(1 - 2 * x); });
        } else if constexpr (std::same_as<Cell, std::int8_t>) {
            if (old_vtype == Vtype::Binary)
                return converted([](Cell s) { return std::uint8_t(std::uint8_t(1 - s) >> 1); });
        }
        return column;
    });
}

}  // namespace

std::string BinarySpinInfo::text() const {
    DebugText names = DebugText::map(Layout::SingleLine);
    for (const auto& [old_name, new_name] : map) {
        names.field(debug_string_text(old_name), debug_string_text(new_name));
    }
    return concat("BinarySpinInfo(map=", names.finish(), ", old_vtype=", vtype_name(old_vtype),
                  ", new_vtype=", vtype_name(new_vtype), ')');
}

std::string BinarySpinPass::text() const {
    return concat("BinarySpinPass(vtype=", vtype_name(vtype), ", prefix=", prefix_text(prefix), ", name=\"",
                  key, "\")");
}

std::string BinarySpinPass::debug_text() const {
    return concat("BinarySpinPass { vtype: ", vtype_name(vtype), ", prefix: ", prefix_text(prefix), " }");
}

PassResult<TransformationOutcome> BinarySpinPass::run(Model model, const AnalysisCache&) const {
    const bool to_spin = vtype == Vtype::Spin;
    if (!to_spin && vtype != Vtype::Binary) {
        return wrap_error({PassErr::Kind::Failed, concat("Vtype '", vtype_name(vtype), "' not supported.")});
    }
    const auto info = std::make_shared<BinarySpinInfo>();
    info->old_vtype = to_spin ? Vtype::Binary : Vtype::Spin;
    info->new_vtype = vtype;
    const std::vector<VarId> ids = variables_of_type(model.environment, info->old_vtype);
    if (ids.empty()) return TransformationOutcome{std::move(model), ActionType::DidNothing};
    info->map = choose_names(model.environment, ids, prefix.value_or(to_spin ? "s" : "x"));

    substitute_affine(model, ids, to_spin ? AffineMap{-0.5, 0.5} : AffineMap{-2.0, 1.0});
    // What refers to the old variables outside the model stays with them. The model's own expressions mean
    // the new ones now, and move on to the era after the replacements where they were up to date.
    const auto own_expressions = [&](auto visit) {
        visit(model.objective);
        for (std::size_t i = 0; i < model.constraints.size(); ++i) visit(model.constraints.edit_lhs(i));
    };
    own_expressions([](Expression& expression) { std::ignore = bring_expression_up_to_date(expression); });
    // Running out of eras halfway would leave the environment half-converted.
    check_eras_left(model.environment, ids.size());
    const Era before = lock_or_panic(model.environment)->era;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto replaced = replace_variable(model.environment, ids[i], info->map[i].new_name, vtype);
        if (!replaced) return wrap_error({PassErr::Kind::Failed, replaced.error().message()});
    }
    const Era after = lock_or_panic(model.environment)->era;
    own_expressions([&](Expression& expression) {
        if (expression.era == before) expression.era = after;
    });
    return TransformationOutcome{std::move(model), ActionType::DidTransform, info};
}

PassResult<Solution> BinarySpinPass::backwards(Solution solution, const AnalysisCache& cache) const {
    const auto info = cache.lookup_as<BinarySpinInfo>(key);
    if (!info) return solution;
    boost::unordered_flat_map<std::string_view, std::string_view, std::hash<std::string_view>> old_names;
    old_names.reserve(info->map.size());
    for (const auto& [old_name, new_name] : info->map) old_names.emplace(new_name, old_name);

    std::vector<std::string> names = solution.variable_names.items();
    std::vector<SampleCol>& columns = solution.samples.edit();
    for (std::size_t position = 0; position < names.size(); ++position) {
        const auto found = old_names.find(names[position]);
        if (found == old_names.end()) continue;
        names[position] = found->second;
        if (position < columns.size()) columns[position] = column_as(info->old_vtype, columns[position]);
    }
    solution.variable_names = std::move(names);
    return solution;
}

}  // namespace velmora

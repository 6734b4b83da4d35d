#include "core/environment/environment_text.hpp"

#include "utils/text.hpp"
#include "utils/text_writer.hpp"
#include "utils/unicode.hpp"

namespace velmora {

std::string format_environment(const Environment& environment) {
    const auto record = lock_or_panic(environment);
    TextWriter writer{.indent = 2};
    writer.write_fitted(concat("Environment ", record->id));
    writer.write_newline_indent();
    bool is_first = true;
    for (const VarId id : record->live_ids()) {
        if (!std::exchange(is_first, false)) {
            writer.write_fitted(",");
            writer.write_separator();
        }
        writer.write_fitted(record->variables[id].name);
    }
    return std::move(writer.text);
}

std::string format_environment_debug(const Environment& environment) {
    constexpr Layout layout = Layout::MultiLine;
    const auto record = lock_or_panic(environment);
    auto variables = DebugText::list(layout);
    auto lookup = DebugText::map(layout);
    auto ghosts = DebugText::list(layout);
    for (const Variable& variable : record->variables)
        variables.item(format_variable_debug(variable, record->id, layout));
    for (const VarId id : record->live_ids())
        lookup.field(debug_string_text(record->at(id).name), concat(id));
    for (const VarId id : record->ghost_vars) ghosts.item(concat(id));
    return DebugText::record("Environment", layout)
        .field("id", concat(record->id))
        .field("variables", variables.finish())
        .field("variables_lookup", lookup.finish())
        .field("varcount", concat(record->varcount()))
        .field("ghost_vars", ghosts.finish())
        .finish();
}

}  // namespace velmora

#include "core/variable/variable.hpp"

#include <vector>

#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {

std::string format_variable_record(const Variable& variable) {
    std::string text = concat(variable.name, ": ", vtype_name(variable.vtype));
    if (!takes_bounds(variable.vtype)) return text;
    std::vector<std::string> sides;
    const auto [lower, upper] = variable.bounds();
    if (lower) sides.push_back(concat("lower: ", *lower));
    if (upper) sides.push_back(concat("upper: ", *upper));
    if (!sides.empty()) append(text, " { ", join(sides, ", "), " }");
    return text;
}

std::string format_variable_debug(const Variable& variable, std::uint64_t environment_id, Layout layout) {
    return DebugText::record("Variable", layout)
        .field("name", debug_string_text(variable.name))
        .field("vtype", vtype_name(variable.vtype))
        .field("bounds", format_bounds_debug(variable.bounds(), layout))
        .field("env_id", concat(variable.env_id(environment_id)))
        .finish();
}

}  // namespace velmora

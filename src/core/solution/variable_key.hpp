#pragma once

#include <expected>
#include <string>
#include <variant>

#include "core/environment/environment.hpp"
#include "utils/expected.hpp"

namespace velmora {

/// A variable as a caller names it to a solution. A solution holds no environment, so only the name counts.
using VariableKey = std::variant<std::string, VarRef>;

inline std::expected<std::string, VariableNotExistingErr> variable_key_name(const VariableKey& key) {
    if (const auto* name = std::get_if<std::string>(&key)) return *name;
    return std::string(TRY(try_variable(std::get<VarRef>(key))).name);
}

}  // namespace velmora

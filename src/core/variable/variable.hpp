#pragma once

#include <cstdint>
#include <string>

#include "core/variable/bounds.hpp"
#include "core/variable/vtype.hpp"

namespace velmora {

/// One slot of an environment. The default is the ghost that a removed variable leaves.
struct Variable {
    std::string name = "GHOST_VAR";
    Vtype vtype = Vtype::Ghost;
    Bounds bounds;
    std::uint64_t env_id = 0;

    bool is_live() const { return vtype != Vtype::Ghost; }
};

/// A variable's name is an ASCII letter, then ASCII letters, digits, '_' and ','.
constexpr bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_character(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '_' || c == ',';
}

/// Binary [0, 1], Spin [-1, 1], Integer and Real from 0 upwards.
Bounds default_bounds(Vtype vtype);

/// "y: Integer { lower: 0, upper: 5 }"
std::string format_variable_record(const Variable& variable);
/// "Variable { name: "x", vtype: Binary, bounds: Bounds { lower: 0, upper: 1 }, env_id: 0 }"
std::string format_variable_debug(const Variable& variable, Layout layout);

}  // namespace velmora

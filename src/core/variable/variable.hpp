#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/variable/bounds.hpp"
#include "core/variable/vtype.hpp"

namespace velmora {

/// One slot of an environment. The default is the ghost that a removed variable leaves.
///
/// An environment holds one per variable, so the bounds are kept as two numbers and a byte that says which
/// sides have a limit, in 64 bytes where a `Bounds` would take 80.
class Variable {
  public:
    Variable() = default;
    Variable(std::string name, Vtype vtype, const Bounds& bounds, std::uint64_t env_id)
        : name(std::move(name)), env_id(env_id), vtype(vtype) {
        set_bounds(bounds);
    }

    std::string name = "GHOST_VAR";
    std::uint64_t env_id = 0;
    Vtype vtype = Vtype::Ghost;

    bool is_live() const { return vtype != Vtype::Ghost; }

    Bounds bounds() const {
        return {(limited_ & lower_limited) != 0 ? Bound(lower_) : unbounded,
                (limited_ & upper_limited) != 0 ? Bound(upper_) : unbounded};
    }
    void set_bounds(const Bounds& bounds) {
        lower_ = bounds.lower.value_or(0.0);
        upper_ = bounds.upper.value_or(0.0);
        limited_ = (bounds.lower ? lower_limited : 0) | (bounds.upper ? upper_limited : 0);
    }

  private:
    static constexpr std::uint8_t lower_limited = 1;
    static constexpr std::uint8_t upper_limited = 2;

    std::uint8_t limited_ = 0;
    double lower_ = 0.0;
    double upper_ = 0.0;
};
static_assert(sizeof(Variable) <= 64);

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

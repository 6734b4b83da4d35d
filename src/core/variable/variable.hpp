#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/variable/bounds.hpp"
#include "core/variable/vtype.hpp"
#include "utils/compact_string.hpp"

namespace velmora {

/// One slot of an environment. The default is the ghost that a removed variable leaves.
///
/// An environment holds one per variable, so it is kept in 40 bytes: the name in 16, the bounds as two
/// numbers and bits that say which sides have a limit, and the environment's id, which a record shows, as a
/// bit that says whether it shows that id or 0.
class Variable {
  public:
    Variable() = default;
    /// A live variable, which shows its environment's id.
    Variable(std::string_view name, Vtype vtype, const Bounds& bounds)
        : name(name), vtype(vtype), flags_(shows_env_id) {
        set_bounds(bounds);
    }

    CompactString name = std::string_view("GHOST_VAR");
    Vtype vtype = Vtype::Ghost;

    bool is_live() const { return vtype != Vtype::Ghost; }

    Bounds bounds() const {
        return {(flags_ & lower_limited) != 0 ? Bound(lower_) : unbounded,
                (flags_ & upper_limited) != 0 ? Bound(upper_) : unbounded};
    }
    void set_bounds(const Bounds& bounds) {
        lower_ = bounds.lower.value_or(0.0);
        upper_ = bounds.upper.value_or(0.0);
        flags_ =
            (flags_ & shows_env_id) | (bounds.lower ? lower_limited : 0) | (bounds.upper ? upper_limited : 0);
    }

    /// The id that the record shows, given its environment's: a ghost left by a removal shows 0, until a
    /// deep clone of the environment gives every slot the clone's id.
    std::uint64_t env_id(std::uint64_t environment_id) const {
        return (flags_ & shows_env_id) != 0 ? environment_id : 0;
    }
    void show_env_id() { flags_ |= shows_env_id; }

  private:
    static constexpr std::uint8_t lower_limited = 1;
    static constexpr std::uint8_t upper_limited = 2;
    static constexpr std::uint8_t shows_env_id = 4;

    std::uint8_t flags_ = 0;
    double lower_ = 0.0;
    double upper_ = 0.0;
};
static_assert(sizeof(Variable) <= 40);

/// A variable's name is an ASCII letter, then ASCII letters, digits, '_' and ','.
constexpr bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_character(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '_' || c == ',';
}

/// Binary [0, 1], Spin [-1, 1], Integer and Real from 0 upwards.
inline Bounds default_bounds(Vtype vtype) {
    if (vtype == Vtype::Binary) return {0.0, 1.0};
    if (vtype == Vtype::Spin) return {-1.0, 1.0};
    return {0.0, unbounded};
}

/// "y: Integer { lower: 0, upper: 5 }"
std::string format_variable_record(const Variable& variable);
/// "Variable { name: "x", vtype: Binary, bounds: Bounds { lower: 0, upper: 1 }, env_id: 0 }"
std::string format_variable_debug(const Variable& variable, std::uint64_t environment_id, Layout layout);

}  // namespace velmora

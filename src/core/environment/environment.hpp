// The variable registry at the bottom of the data model.
//
//   EnvironmentRecord  the table of variables; a removed variable leaves a ghost slot, so that every other
//                      position stays valid, and the next variable created takes that slot
//   Environment        the shared handle on a record; two things belong together when their handles are equal
//   VarRef             an environment and a position in it
//
// The free functions take the environment's lock themselves; code that reads many slots locks once and asks
// the record.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.hpp"
#include "core/variable/variable.hpp"
#include "core/variable/varid.hpp"
#include "utils/name_index.hpp"
#include "utils/shared.hpp"

namespace velmora {

struct EnvironmentRecord {
    std::uint64_t id = 0;
    std::vector<Variable> variables;
    NameIndex variables_lookup;     ///< The position of every live variable.
    std::vector<VarId> ghost_vars;  ///< The positions of the ghost slots, in the order of their removal.

    std::size_t varcount() const { return variables.size() - ghost_vars.size(); }

    bool is_live(VarId index) const {
        return index < variables.size() && (ghost_vars.empty() || variables[index].is_live());
    }

    /// The slot at `index`, live or not.
    const Variable& at(VarId index) const {
        if (index >= variables.size()) fault("variable index past the end of its environment");
        return variables[index];
    }

    /// The positions of the live variables, ascending.
    std::vector<VarId> live_ids() const;
};

using Environment = Shared<EnvironmentRecord>;

/// Keeps its environment alive, but says nothing about whether the slot is still live.
struct VarRef {
    Environment environment;
    VarId id;

    bool operator==(const VarRef&) const = default;
};

/// An empty environment with the next id.
Environment new_environment();

/// A copy with the next id, in which every variable keeps its position.
Environment deep_clone_environment(const Environment& environment);

/// An ASCII letter, then ASCII letters, digits, '_' and ','.
std::expected<void, VariableCreationErr> validate_variable_name(std::string_view name);

/// Checks, in this order: the name is free, the name is well-formed, the type, the bounds suit the type.
std::expected<VarRef, VariableCreationErr> create_variable(const Environment& environment,
                                                           std::string_view name, Vtype vtype = Vtype::Binary,
                                                           const std::optional<LazyBounds>& bounds = {});

/// As `create_variable`; when the name is taken, tries once more with the holder's short id appended.
std::expected<VarRef, VariableCreationErr> create_variable_with_fallback(
    const Environment& environment, std::string_view name, Vtype vtype,
    const std::optional<LazyBounds>& bounds);

/// Puts a new variable with its type's default bounds in the slot of a live one. It checks what
/// `create_variable` checks, and a failure changes nothing.
std::expected<void, VariableCreationErr> replace_variable(const VarRef& variable, std::string_view name,
                                                          Vtype vtype);

/// Does nothing when the slot is a ghost already.
void remove_variable(const VarRef& variable);

std::expected<VarRef, VariableNotExistingErr> find_variable(const Environment& environment,
                                                            std::string_view name);

inline bool variable_is_missing(const VarRef& variable) {
    return !lock_or_panic(variable.environment)->is_live(variable.id);
}

/// A copy of the variable's record.
std::expected<Variable, VariableNotExistingErr> try_variable(const VarRef& variable);

inline Vtype vtype_of_index(const Environment& environment, VarId index) {
    return lock_or_panic(environment)->at(index).vtype;
}

std::vector<std::string> live_variable_names(const Environment& environment);
std::vector<VarRef> live_variable_refs(const Environment& environment);

/// Whether the same live variables stand at the same positions. Ids and ghost slots are not compared.
bool environments_equal_contents(const Environment& a, const Environment& b);

}  // namespace velmora

// The variable registry at the bottom of the data model.
//
//   EnvironmentRecord  the table of variables; a removed variable leaves a ghost slot, so that every other
//                      position stays valid, and the next variable created takes that slot
//   Environment        the shared handle on a record; two things belong together when their handles are equal
//   VarRef             an environment and a position in it
//
// Each removal starts a new era of its environment, and so does each variable that takes a slot emptied
// before. A reference or an expression carries the era in which its positions were known to mean their
// variables; when no slot of theirs has changed since, they still do, and when one has, that slot may by now
// hold another variable, which they must not be taken to mean: such a record is stale. Until a slot is taken
// again no record can be, which one comparison with `last_reuse` tells. Eras never wrap: a stale reference
// would pass as live again, so the change that would run out of them faults.
//
// The free functions take the environment's lock themselves; code that reads many slots locks once and asks
// the record.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.hpp"
#include "core/variable/variable.hpp"
#include "core/variable/varid.hpp"
#include "utils/position_index.hpp"
#include "utils/shared.hpp"

namespace velmora {

/// The number of removals from one environment so far, which names the era that the last of them began.
using Era = std::uint32_t;

struct EnvironmentRecord {
    std::uint64_t id = 0;
    /// The era that the last retaking of a slot began; 0 while none was ever taken again. It stands first,
    /// beside the lock, for the check that every operation makes.
    Era last_reuse = 0;
    std::vector<Variable> variables;
    PositionIndex variables_lookup;  ///< The position of every live variable, by the name in its slot.
    std::vector<VarId> ghost_vars;   ///< The positions of the ghost slots, in the order of their removal.
    Era era = 0;                     ///< The number of removals and retakings of slots so far.
    /// The era that the last removal from each slot, or the last retaking of it, began; slots past the end
    /// never changed.
    std::vector<Era> removal_eras;

    std::size_t varcount() const { return variables.size() - ghost_vars.size(); }

    /// The names that `variables_lookup` reads: those of the slots.
    NameSource names() const {
        return {this, [](const void* record, std::uint32_t position) -> std::string_view {
                    return static_cast<const EnvironmentRecord*>(record)->variables[position].name;
                }};
    }
    std::optional<VarId> find_live(std::string_view name) const {
        return variables_lookup.find(name, names());
    }
    bool is_taken(std::string_view name) const { return find_live(name).has_value(); }

    bool is_live(VarId index) const {
        return index < variables.size() && (ghost_vars.empty() || variables[index].is_live());
    }

    Era removal_era(VarId index) const { return index < removal_eras.size() ? removal_eras[index] : 0; }
    /// Whether `index`, known in era `known` to mean a variable, still means that one, or its ghost.
    bool is_current(VarId index, Era known) const { return known == era || removal_era(index) <= known; }
    /// Whether the slot is live and has not been emptied since era `known`.
    bool holds(VarId index, Era known) const { return is_live(index) && is_current(index, known); }
    /// Whether another variable has taken the slot since era `known`.
    bool is_replaced(VarId index, Era known) const { return !is_current(index, known) && is_live(index); }
    /// Whether a record of era `known` may hold a slot that another variable has taken since.
    bool may_be_stale(Era known) const { return known < last_reuse; }

    /// The name that a record of era `known` gives the slot: a removed variable's once another took it.
    std::string_view name_for(VarId index, Era known) const {
        if (may_be_stale(known) && is_replaced(index, known)) [[unlikely]] {
            static const Variable ghost;
            return ghost.name;
        }
        return at(index).name;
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

/// Keeps its environment alive, but says nothing about whether the slot still holds its variable.
struct VarRef {
    Environment environment;
    VarId id;
    Era era;  ///< The environment's era when the reference was made.

    bool operator==(const VarRef&) const = default;
};
// A Python `Variable` holds one, and there are often millions of those.
static_assert(sizeof(VarRef) == 16);

/// An empty environment with the next id.
Environment new_environment();

/// A copy with the next id, in which every variable keeps its position.
Environment deep_clone_environment(const Environment& environment);

/// An ASCII letter, then ASCII letters, digits, '_' and ','.
std::expected<void, VariableCreationErr> validate_variable_name(std::string_view name);

/// Checks, in this order: the name is free, the name is well-formed, the type, the bounds suit the type.
/// Taking an emptied slot begins an era, and faults as `check_eras_left` does, changing nothing.
std::expected<VarRef, VariableCreationErr> create_variable(const Environment& environment,
                                                           std::string_view name, Vtype vtype = Vtype::Binary,
                                                           const std::optional<LazyBounds>& bounds = {});

/// As `create_variable` for each name in turn, with the type's bounds, but faster for many names. False,
/// with nothing changed, where that would fail for a name, or would take an emptied slot.
bool create_variables(const Environment& environment, std::span<const std::string_view> names, Vtype vtype);

/// Makes room for `count` more slots, so that creating that many variables copies none of the others.
void reserve_variables(const Environment& environment, std::size_t count);

/// Starts to fetch the index entry of the name, so that creating or finding that variable soon after need
/// not wait for memory.
void prefetch_variable_name(const Environment& environment, std::string_view name);

/// As `create_variable`; when the name is taken, tries once more with the holder's short id appended.
std::expected<VarRef, VariableCreationErr> create_variable_with_fallback(
    const Environment& environment, std::string_view name, Vtype vtype,
    const std::optional<LazyBounds>& bounds);

/// Faults unless `removals` more removals have eras to begin. It takes no lock, so the environment stays
/// usable.
void check_eras_left(const Environment& environment, std::size_t removals);

/// Puts a new variable with its type's default bounds in the slot of a live one, which counts as a removal.
/// It checks what `create_variable` checks, and a failure changes nothing. It faults as `check_eras_left`
/// does for one removal, changing nothing.
std::expected<void, VariableCreationErr> replace_variable(const Environment& environment, VarId index,
                                                          std::string_view name, Vtype vtype);

/// Does nothing when the slot is a ghost already; faults as `replace_variable` does.
void remove_variable(const VarRef& variable);

std::expected<VarRef, VariableNotExistingErr> find_variable(const Environment& environment,
                                                            std::string_view name);

/// Whether the variable was removed, also when another has taken its slot since.
inline bool variable_is_missing(const VarRef& variable) {
    return !read_or_panic(variable.environment, [&](const EnvironmentRecord& record) noexcept {
        return record.holds(variable.id, variable.era);
    });
}

/// Whether another variable has taken the slot since the reference was made.
inline bool variable_is_replaced(const VarRef& variable) {
    return lock_or_panic(variable.environment)->is_replaced(variable.id, variable.era);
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

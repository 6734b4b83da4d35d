#pragma once

#include <variant>

#include "core/constraints/constraint.hpp"
#include "utils/position_index.hpp"

namespace velmora {

/// A position or a key.
using ConstraintKey = std::variant<std::uint64_t, std::string_view>;

/// "c0", "c1" and so on.
std::string automatic_constraint_name(std::size_t position);

/// Constraints under unique keys, in the order of insertion. Copies share their entries until one is written.
class ConstraintCollection {
  public:
    /// The key is the constraint's name, unless `set_constraint` has put another constraint there.
    struct Entry {
        std::string key;
        Constraint constraint;
    };

    std::size_t size() const { return entries_->size(); }
    bool empty() const { return entries_->empty(); }
    auto begin() const { return entries_->begin(); }
    auto end() const { return entries_->end(); }
    const Entry& operator[](std::size_t position) const { return (*entries_)[position]; }

    std::optional<std::size_t> position_of(const ConstraintKey& key) const;
    std::expected<Constraint, ConstraintKeyErr> lookup_constraint(const ConstraintKey& key) const;

    /// An unnamed constraint is named "c" and the number of entries so far, whether or not that is free.
    std::expected<void, DuplicateConstraintNameErr> insert_constraint(Constraint&& constraint);
    std::expected<void, DuplicateConstraintNameErr> insert_constraint(const Constraint& constraint) {
        return insert_constraint(Constraint(constraint));
    }
    /// Appends an entry as it is.
    std::expected<void, DuplicateConstraintNameErr> insert_entry(Entry entry);
    /// Makes room for `count` entries in all, so that inserting up to that many moves none of them again.
    void reserve(std::size_t count);
    /// The entry keeps its key, and the constraint its own name.
    std::expected<void, ConstraintKeyErr> set_constraint(const ConstraintKey& key, Constraint constraint);
    /// The last entry takes the place of the removed one. A key that is not held is ignored.
    void remove_constraint(const ConstraintKey& key);

    /// For changing a left side in place.
    Expression& edit_lhs(std::size_t position) { return entries_.edit()[position].constraint.lhs; }

  private:
    /// Indexes `key` and appends the entry made of `parts`, whose key it must be.
    template <class... Parts>
    std::expected<void, DuplicateConstraintNameErr> append_entry(std::string_view key, Parts&&... parts);
    ConstraintKeyErr missing(const ConstraintKey& key) const;
    /// The keys that `positions_` reads.
    NameSource keys() const;

    CopyOnWrite<std::vector<Entry>> entries_;
    PositionIndex positions_;
};

/// The same keys in any order, with constraints that are equal by contents and in their names.
bool constraint_collections_equal(const ConstraintCollection& a, const ConstraintCollection& b);

/// The same keys in any order, with `constraints_equal` constraints.
bool constraint_collections_equal_terms(const ConstraintCollection& a, const ConstraintCollection& b);

/// In the order of their first occurrence.
std::vector<Comparator> distinct_comparators(const ConstraintCollection& constraints);

/// Whether `expression_fits_environment` holds for every left side.
bool constraints_fit_environment(const ConstraintCollection& constraints, const Environment& environment);

}  // namespace velmora

#include "core/constraints/collection.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "utils/grow.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

using Entry = ConstraintCollection::Entry;

template <class Equal>
bool entries_match(const ConstraintCollection& a, const ConstraintCollection& b, Equal equal) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto position = a[i].key == b[i].key ? i : b.position_of(a[i].key);
        if (!position || !equal(a[i].constraint, b[*position].constraint)) return false;
    }
    return true;
}

}  // namespace

namespace {

/// The digits after "c", which `text` has room for.
std::string_view write_automatic_name(std::array<char, 24>& text, std::size_t position) {
    text[0] = 'c';
    char* end = std::to_chars(text.data() + 1, text.data() + text.size(), position).ptr;
    return {text.data(), end};
}

}  // namespace

std::string automatic_constraint_name(std::size_t position) {
    std::array<char, 24> text{};
    return std::string(write_automatic_name(text, position));
}

NameSource ConstraintCollection::keys() const {
    return {&*entries_, [](const void* entries, std::uint32_t position) -> std::string_view {
                return (*static_cast<const std::vector<Entry>*>(entries))[position].key;
            }};
}

std::optional<std::size_t> ConstraintCollection::position_of(const ConstraintKey& key) const {
    if (const auto* name = std::get_if<std::string_view>(&key)) return positions_.find(*name, keys());
    const std::uint64_t position = std::get<std::uint64_t>(key);
    return position < size() ? std::optional(position) : std::nullopt;
}

ConstraintKeyErr ConstraintCollection::missing(const ConstraintKey& key) const {
    if (const auto* name = std::get_if<std::string_view>(&key))
        return ConstraintKeyErr::no_constraint_for_key(*name);
    return ConstraintKeyErr::index_out_of_bounds(std::get<std::uint64_t>(key), size());
}

std::expected<Constraint, ConstraintKeyErr> ConstraintCollection::lookup_constraint(
    const ConstraintKey& key) const {
    const auto position = position_of(key);
    if (!position) return std::unexpected(missing(key));
    return (*this)[*position].constraint;
}

std::expected<void, DuplicateConstraintNameErr> ConstraintCollection::insert_constraint(
    Constraint&& constraint) {
    if (!constraint.is_named()) {
        std::array<char, 24> text{};
        constraint.name = write_automatic_name(text, size());
    }
    const std::string_view key = constraint.name;
    return append_entry(key, std::string(key), std::move(constraint));
}

std::expected<void, DuplicateConstraintNameErr> ConstraintCollection::insert_entry(Entry entry) {
    const std::string_view key = entry.key;
    return append_entry(key, std::move(entry));
}

void ConstraintCollection::reserve(std::size_t count) {
    reserve_advised(entries_.edit(), count);
    positions_.reserve(count);
}

template <class... Parts>
std::expected<void, DuplicateConstraintNameErr> ConstraintCollection::append_entry(std::string_view key,
                                                                                   Parts&&... parts) {
    std::vector<Entry>& entries = entries_.edit();
    reserve_more(entries, 1);
    if (!positions_.insert(key, varid_from_index(entries.size()), keys()))
        return std::unexpected(DuplicateConstraintNameErr{std::string(key)});
    entries.emplace_back(std::forward<Parts>(parts)...);
    return {};
}

std::expected<void, ConstraintKeyErr> ConstraintCollection::set_constraint(const ConstraintKey& key,
                                                                           Constraint constraint) {
    const auto position = position_of(key);
    if (!position) return std::unexpected(missing(key));
    entries_.edit()[*position].constraint = std::move(constraint);
    return {};
}

void ConstraintCollection::remove_constraint(const ConstraintKey& key) {
    const auto position = position_of(key);
    if (!position) return;
    std::vector<Entry>& entries = entries_.edit();
    const auto last = static_cast<std::uint32_t>(entries.size() - 1);
    positions_.erase(entries[*position].key, static_cast<std::uint32_t>(*position));
    if (*position == last) return entries.pop_back();
    positions_.erase(entries[last].key, last);
    std::swap(entries[*position], entries.back());
    entries.pop_back();
    // Every other key is in place, which is all that the insertion reads.
    positions_.insert(entries[*position].key, static_cast<std::uint32_t>(*position), keys());
}

bool constraint_collections_equal(const ConstraintCollection& a, const ConstraintCollection& b) {
    // Nearly always all left sides share one environment, which is then compared once.
    std::optional<std::pair<Environment, Environment>> found_equal;
    return entries_match(a, b, [&](const Constraint& x, const Constraint& y) {
        const std::pair environments(x.lhs.environment, y.lhs.environment);
        if (environments != found_equal) {
            if (!environments_equal_contents(environments.first, environments.second)) return false;
            found_equal = environments;
        }
        return x.comparator == y.comparator && right_sides_equal(x, y) && x.name == y.name &&
               expression_equal_marks_and_terms(x.lhs, y.lhs);
    });
}

bool constraint_collections_equal_terms(const ConstraintCollection& a, const ConstraintCollection& b) {
    return entries_match(a, b, constraints_equal);
}

std::vector<Comparator> distinct_comparators(const ConstraintCollection& constraints) {
    std::vector<Comparator> found;
    for (const auto& [key, constraint] : constraints) {
        if (std::ranges::find(found, constraint.comparator) == found.end())
            found.push_back(constraint.comparator);
    }
    return found;
}

bool constraints_fit_environment(const ConstraintCollection& constraints, const Environment& environment) {
    return std::ranges::all_of(constraints, [&](const Entry& entry) {
        return expression_fits_environment(entry.constraint.lhs, environment);
    });
}

}  // namespace velmora

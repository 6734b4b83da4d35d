#include "translator/lp/bounds.hpp"

#include "core/variable/varid.hpp"
#include "translator/lp/keywords.hpp"
#include "translator/lp/numbers.hpp"
#include "translator/lp/relation.hpp"

namespace velmora {
namespace {

Comparator mirrored(Comparator comparator) {
    if (comparator == Comparator::Eq) return comparator;
    return comparator == Comparator::Le ? Comparator::Ge : Comparator::Le;
}

/// Sets the sides that "x `comparator` `token`" speaks of; false when the token is no number.
bool set_sides(LazyBounds& sides, Comparator comparator, std::string_view token) {
    const Bound value = lp_parse_number(token);
    if (!value) return false;
    if (comparator != Comparator::Le)
        sides.lower.emplace(token == "-inf" || token == "-infinity" ? unbounded : value);
    if (comparator != Comparator::Ge)
        sides.upper.emplace(token == "inf" || token == "infinity" ? unbounded : value);
    return true;
}

std::optional<LpBounds::Entry> parse_line(std::string_view line) {
    const auto first = lp_split_relation(line);
    if (!first) {
        const std::string_view name = first_word(line);
        if (!lp_is_word(trim(line.substr(name.size())), "free")) return std::nullopt;
        return LpBounds::Entry{name, LazyBounds::of({})};
    }
    LazyBounds sides;
    if (!set_sides(sides, mirrored(first->comparator), first->left)) {
        if (!set_sides(sides, first->comparator, first->right)) return std::nullopt;
        return LpBounds::Entry{first->left, sides};
    }
    const auto second = lp_split_relation(first->right);
    if (!second) return LpBounds::Entry{first->right, sides};
    const bool is_range = second->comparator == first->comparator && first->comparator != Comparator::Eq;
    if (!is_range || !set_sides(sides, second->comparator, second->right)) return std::nullopt;
    return LpBounds::Entry{second->left, sides};
}

}  // namespace

const LpBounds::Entry* LpBounds::find(std::string_view name) const {
    if (entries.empty()) return nullptr;
    const auto position = positions.find(name);
    return position ? &entries[*position] : nullptr;
}

LazyBounds LpBounds::of(std::string_view name) const {
    const Entry* entry = find(name);
    return entry ? entry->sides : LazyBounds{};
}

LpResult<LpBounds> lp_read_bounds(std::span<const std::string_view> lines, bool is_own) {
    LpBounds bounds;
    bounds.positions.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto entry = parse_line(lines[i]);
        if (!entry) return lp_error("malformed bound: ", lines[i]);
        entry->lines = {i, i};
        if (bounds.positions.insert(entry->name, varid_from_index(bounds.entries.size()))) {
            if (is_own && !entry->sides.lower) entry->sides.lower.emplace(unbounded);
            bounds.entries.push_back(*entry);
        } else {
            LpBounds::Entry& known = bounds.entries[*bounds.positions.find(entry->name)];
            if (entry->sides.lower) {
                known.sides.lower = entry->sides.lower;
                known.lines[0] = i;
            }
            if (entry->sides.upper) {
                known.sides.upper = entry->sides.upper;
                known.lines[1] = i;
            }
        }
    }
    return bounds;
}

}  // namespace velmora

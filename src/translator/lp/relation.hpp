// The comparators of constraints and bounds.
#pragma once

#include <optional>
#include <string_view>

#include "core/constraints/comparator.hpp"
#include "utils/unicode.hpp"

namespace velmora {

constexpr std::string_view lp_comparator_token(Comparator comparator) {
    return comparator == Comparator::Eq ? "=" : comparator_token(comparator);
}

struct LpRelation {
    std::string_view left;
    Comparator comparator;
    std::string_view right;
};

/// The trimmed sides of the first "<=", ">=" or "=".
inline std::optional<LpRelation> lp_split_relation(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view left = text.substr(0, equals);
    const auto comparator = left.ends_with('<')   ? Comparator::Le
                            : left.ends_with('>') ? Comparator::Ge
                                                  : Comparator::Eq;
    if (comparator != Comparator::Eq) left.remove_suffix(1);
    return LpRelation{trim(left), comparator, trim(text.substr(equals + 1))};
}

}  // namespace velmora

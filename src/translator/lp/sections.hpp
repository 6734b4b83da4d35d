// The lines of an LP text, sorted into its sections. Every view points into the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/sense.hpp"
#include "translator/lp/result.hpp"

namespace velmora {

struct LpConstraintText {
    std::optional<std::string_view> label;
    std::string text;
};

struct LpSections {
    /// Whether the text opens with our writer's two comment lines. It may then be a stored file from before
    /// the writer took care that other readers understand it.
    bool is_own = false;
    std::optional<std::string_view> name;

    std::optional<Sense> sense;  ///< Absent without an objective.
    bool has_second_objective = false;
    std::string objective;

    std::vector<LpConstraintText> constraints;
    std::vector<std::string_view> bounds;
    std::vector<std::string_view> binaries;
    /// For each binary, how many bounds lines come before its name.
    std::vector<std::size_t> binaries_after;
    std::vector<std::string_view> generals;
};

LpResult<LpSections> lp_read_sections(std::string_view text);

}  // namespace velmora

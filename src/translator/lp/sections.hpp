// The lines of an LP text, sorted into its sections. Every view points into the text, or into the sections
// themselves, which are therefore moved but never copied.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/sense.hpp"
#include "translator/lp/result.hpp"

namespace velmora {

struct LpConstraintText {
    std::optional<std::string_view> label;
    std::string_view
        text;  ///< Into the text, or into `LpSections::joined` for a constraint of several lines.
};

struct LpSections {
    LpSections() = default;
    LpSections(const LpSections&) = delete;
    LpSections& operator=(const LpSections&) = delete;
    LpSections(LpSections&&) = default;
    LpSections& operator=(LpSections&&) = default;
    ~LpSections() = default;

    /// Whether the text opens with our writer's two comment lines. It may then be a stored file from before
    /// the writer took care that other readers understand it.
    bool is_own = false;
    std::optional<std::string_view> name;

    std::optional<Sense> sense;  ///< Absent without an objective.
    bool has_second_objective = false;
    std::string objective;

    std::vector<LpConstraintText> constraints;
    /// The lines of each constraint that goes on over several, joined by spaces. Its strings stay in place.
    std::deque<std::string> joined;
    std::vector<std::string_view> bounds;
    std::vector<std::string_view> binaries;
    /// How many bounds lines come before the name of each binary: from the binary at `first` on, up to the
    /// next run's, `bounds`. Runs start at the first binary and ascend.
    struct BoundsRun {
        std::size_t first;
        std::size_t bounds;
    };
    std::vector<BoundsRun> bounds_before;
    std::vector<std::string_view> generals;
};

LpResult<LpSections> lp_read_sections(std::string_view text);

/// How many bounds lines come before the name of the binary at `position`.
std::size_t lp_bounds_before_binary(const LpSections& sections, std::size_t position);

}  // namespace velmora

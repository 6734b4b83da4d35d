// The keywords of LP text, and the names that would be mistaken for its structure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "translator/lp/result.hpp"

namespace velmora {

/// The writer opens every text with two comment lines, which begin like this.
inline constexpr std::string_view lp_first_comment = "\\ Model";
inline constexpr std::string_view lp_second_comment = "\\ Problem name:";

/// `Unsupported` is a section for which a model has no place.
enum class LpSection : std::uint8_t {
    Minimize,
    Maximize,
    Constraints,
    Bounds,
    Binary,
    General,
    Unsupported,
    End
};

struct LpHeader {
    LpSection section;
    std::string_view keyword;
    std::string_view content;  ///< What follows on the line, trimmed.
    /// One word and a lone ":", which solvers read as a label wherever a label may stand.
    bool is_label = false;
};

/// The keyword that a trimmed line opens with: whole words in any letter case, and not a label.
std::optional<LpHeader> lp_match_header(std::string_view line);

/// `word` is in lower case.
bool lp_is_word(std::string_view text, std::string_view word);

/// Refuses a variable's name that solvers take for a keyword or a number wherever it stands.
LpResult<void> lp_check_variable_name(std::string_view name);

/// Refuses neighbours in a list of variables that spell a keyword of two words.
LpResult<void> lp_check_adjacent_names(std::string_view first, std::string_view second);

/// Refuses a constraint's name that would not be read as just a label.
LpResult<void> lp_check_label(std::string_view name);

}  // namespace velmora

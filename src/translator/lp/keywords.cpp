#include "translator/lp/keywords.hpp"

#include <algorithm>

#include "translator/lp/numbers.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

struct Keyword {
    LpSection section;
    std::string_view word;
    std::string_view second_word;
};

using enum LpSection;

/// The first that matches decides, so "general constraints" precedes "general".
constexpr Keyword keywords[] = {
    {Minimize, "minimize"},
    {Minimize, "minimise"},
    {Minimize, "minimum"},
    {Minimize, "min"},
    {Maximize, "maximize"},
    {Maximize, "maximise"},
    {Maximize, "maximum"},
    {Maximize, "max"},
    {Constraints, "subject", "to"},
    {Constraints, "such", "that"},
    {Constraints, "st"},
    {Constraints, "st."},
    {Constraints, "s.t."},
    {Bounds, "bounds"},
    {Bounds, "bound"},
    {Binary, "binary"},
    {Binary, "binaries"},
    {Binary, "bin"},
    {Unsupported, "general", "constraints"},
    {General, "general"},
    {General, "generals"},
    {General, "gen"},
    {General, "integer"},
    {General, "integers"},
    {Unsupported, "semi-continuous"},
    {Unsupported, "semis"},
    {Unsupported, "semi"},
    {Unsupported, "sos"},
    {Unsupported, "lazy", "constraints"},
    {Unsupported, "user", "cuts"},
    {End, "end"},
};

/// Also when a lone ":" follows it.
bool is_keyword_word(std::string_view text, std::string_view word, std::string_view after) {
    if (after.empty() && text.ends_with(':')) text.remove_suffix(1);
    return lp_is_word(text, word);
}

/// Solvers need no line break between constraints, so "x <= 3 c" is a constraint and the label of the next.
bool holds_constraint(std::string_view name) {
    const std::size_t comparator = name.find_first_of("<>=");
    if (comparator == std::string_view::npos) return false;
    const std::size_t start = name.find_first_not_of("<>=+- \t", comparator);
    if (start == std::string_view::npos) return false;
    const std::string_view value = trim(name.substr(start));
    std::size_t length = lp_number_length(value);
    if (length == 0 && lp_parse_number(first_word(value))) length = first_word(value).size();
    return length != 0 && length != value.size();
}

/// SCIP stops reading at "end of day".
bool opens_with_end(std::string_view name) {
    const std::string_view word = first_word(name.substr(0, name.find_first_of("+-*^[]<>=")));
    return lp_is_word(word, "end") && word != trim(name);
}

}  // namespace

bool lp_is_word(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
    return std::ranges::equal(text, word, {}, lower);
}

std::optional<LpHeader> lp_match_header(std::string_view line) {
    const std::string_view word = first_word(line);
    const std::string_view after_word = trim_start(line.substr(word.size()));
    for (const Keyword& keyword : keywords) {
        if (!is_keyword_word(word, keyword.word, after_word)) continue;
        std::string_view content = after_word;
        if (!keyword.second_word.empty()) {
            const std::string_view second = first_word(after_word);
            content = trim_start(after_word.substr(second.size()));
            if (!is_keyword_word(second, keyword.second_word, content)) continue;
        }
        const std::string_view text = trim(line.substr(0, line.size() - content.size()));
        const bool is_label = keyword.second_word.empty() && (content == ":" || text.ends_with(':'));
        if (content == ":") return LpHeader{keyword.section, text, {}, is_label};
        if (content.starts_with(':')) return std::nullopt;
        return LpHeader{keyword.section, text, content, is_label};
    }
    return std::nullopt;
}

LpResult<void> lp_check_variable_name(std::string_view name) {
    const auto is_name = [&](std::string_view word) { return lp_is_word(name, word); };
    const auto is_keyword = [&](const Keyword& each) {
        return each.second_word.empty() && is_name(each.word);
    };
    if (std::ranges::any_of(keywords, is_keyword) ||
        std::ranges::any_of(std::array{"int", "inf", "infinity", "nan"}, is_name)) {
        return lp_error("variable name is a keyword of the LP format: ", name);
    }
    return {};
}

LpResult<void> lp_check_adjacent_names(std::string_view first, std::string_view second) {
    const auto is_spelled = [&](const Keyword& each) {
        return lp_is_word(second, each.second_word) && lp_is_word(first, each.word);
    };
    if (std::ranges::none_of(keywords, is_spelled)) return {};
    return lp_error("variable names spell a keyword of the LP format: ", first, ' ', second);
}

LpResult<void> lp_check_label(std::string_view name) {
    if (name.find_first_of(":\\\n\r") != std::string_view::npos || holds_constraint(name) ||
        opens_with_end(name)) {
        return lp_error("constraint name cannot be a label in an LP file: ", debug_string_text(name));
    }
    return {};
}

}  // namespace velmora

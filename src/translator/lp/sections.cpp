#include "translator/lp/sections.hpp"

#include <algorithm>
#include <utility>

#include "translator/lp/keywords.hpp"
#include "utils/grow.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

constexpr auto npos = std::string_view::npos;

std::string_view take_line(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

bool opens_with_own_comments(std::string_view text) {
    return take_line(text).starts_with(lp_first_comment) && text.starts_with(lp_second_comment);
}

/// What follows the marker that comes first.
std::optional<std::string_view> name_in_comment(std::string_view comment) {
    constexpr std::string_view first = "Model";
    constexpr std::string_view second = "Problem name:";
    const std::string_view marker = comment.find(first) < comment.find(second) ? first : second;
    if (!comment.contains(marker)) return std::nullopt;
    return trim(comment.substr(comment.find(marker) + marker.size()));
}

/// Takes the label and its ":" off `line`.
std::optional<std::string_view> take_label(std::string_view& line) {
    const std::size_t colon = line.find(':');
    if (colon == npos) return std::nullopt;
    return std::exchange(line, line.substr(colon + 1)).substr(0, colon);
}

/// A million names grow their array, so it grows as `reserve_more` has it, in large pages.
void push_words(std::vector<std::string_view>& words, std::string_view line) {
    for (; !line.empty(); line = trim_start(line.substr(words.back().size()))) {
        reserve_more(words, 1);
        words.push_back(first_word(line));
    }
}

class SectionReader {
  public:
    LpResult<LpSections> read(std::string_view text) {
        sections_.is_own = opens_with_own_comments(text);
        while (!text.empty() && section_ != LpSection::End) TRY(read_line(take_line(text)));
        return std::move(sections_);
    }

  private:
    /// How far the last constraint has come.
    enum class Progress : std::uint8_t { LeftSide, RightSide, Complete };

    LpResult<void> read_line(std::string_view line) {
        if (line.starts_with('\\')) {
            if (const auto name = name_in_comment(line)) sections_.name = name;
            return {};
        }
        std::string_view content = trim(line.substr(0, line.find('\\')));
        // Our writer indents no header, but it does indent " max >= 0" and " max load: x <= 1".
        const bool is_own_content = sections_.is_own && line.starts_with(' ');
        if (const auto header = lp_match_header(content);
            header && (!is_own_content || header->content.empty()) && !(header->is_label && takes_label())) {
            open_section(*header);
            content = header->content;
        }
        if (content.empty() || !section_) return {};
        return lp_push_section_line(*section_, content);
    }

    /// Whether a line that opens with a label would start the objective or the next constraint.
    bool takes_label() const {
        if (section_ == LpSection::Constraints) return progress_ == Progress::Complete;
        return (section_ == LpSection::Minimize || section_ == LpSection::Maximize) &&
               trim(sections_.objective).empty();
    }

    void open_section(const LpHeader& header) {
        section_ = header.section;
        keyword_ = header.keyword;
        progress_ = Progress::Complete;
        if (section_ != LpSection::Minimize && section_ != LpSection::Maximize) return;
        if (sections_.sense) sections_.has_second_objective = true;
        sections_.sense = section_ == LpSection::Minimize ? Sense::Min : Sense::Max;
    }

    LpResult<void> lp_push_section_line(LpSection section, std::string_view line) {
        switch (section) {
            case LpSection::Minimize:
            case LpSection::Maximize:
                push_objective_line(line);
                break;
            case LpSection::Constraints:
                push_constraint_line(line);
                break;
            case LpSection::Bounds:
                sections_.bounds.push_back(line);
                break;
            case LpSection::Binary:
                if (auto& runs = sections_.bounds_before;
                    runs.empty() || runs.back().bounds != sections_.bounds.size())
                    runs.push_back({sections_.binaries.size(), sections_.bounds.size()});
                push_words(sections_.binaries, line);
                break;
            case LpSection::General:
                push_words(sections_.generals, line);
                break;
            case LpSection::Unsupported:
                return lp_error("unsupported section: ", keyword_);
            case LpSection::End:
                return lp_error("unexpected text after ", keyword_, ": ", line);
        }
        return {};
    }

    void push_objective_line(std::string_view line) {
        if (take_label(line) && !trim(sections_.objective).empty()) sections_.has_second_objective = true;
        reserve_more(sections_.objective, line.size() + 1);
        append(sections_.objective, ' ', line);
    }

    void push_constraint_line(std::string_view line) {
        if (const auto label = take_label(line); label || progress_ == Progress::Complete) {
            sections_.constraints.push_back({label, line});
            progress_ = Progress::LeftSide;
        } else {
            std::string_view& text = sections_.constraints.back().text;
            if (sections_.joined.empty() || text.data() != sections_.joined.back().data())
                sections_.joined.emplace_back(text);
            append(sections_.joined.back(), ' ', line);
            text = sections_.joined.back();
        }
        if (progress_ == Progress::LeftSide) {
            if (!line.contains('=')) return;
            line.remove_prefix(line.find('=') + 1);
        }
        progress_ = line.find_first_not_of("+- \t") == npos ? Progress::RightSide : Progress::Complete;
    }

    LpSections sections_;
    std::optional<LpSection> section_;
    std::string_view keyword_;
    Progress progress_ = Progress::Complete;
};

}  // namespace

LpResult<LpSections> lp_read_sections(std::string_view text) { return SectionReader().read(text); }

std::size_t lp_bounds_before_binary(const LpSections& sections, std::size_t position) {
    const auto after =
        std::ranges::upper_bound(sections.bounds_before, position, {}, &LpSections::BoundsRun::first);
    return std::prev(after)->bounds;
}

}  // namespace velmora

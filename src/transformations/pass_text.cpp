#include "transformations/pass_text.hpp"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "transformations/passes/special/if_else.hpp"
#include "utils/debug_text.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

struct KindTexts {
    std::string_view name;
    std::string_view marker;
};

/// In the order of the alternatives of `Pass`. Two markers end in the selector that makes them emoji.
constexpr std::array<KindTexts, std::variant_size_v<Pass>> kinds{{{"Transformation", "⚙\uFE0F "},
                                                                  {"Analysis", "🔎 "},
                                                                  {"IfElse", "❔ "},
                                                                  {"Pipeline", "🛢\uFE0F "},
                                                                  {"MetaAnalysis", "🧠 "}}};
constexpr std::string_view if_else_marker = kinds[2].marker;
constexpr std::string_view pipeline_marker = kinds[3].marker;

constexpr std::size_t largest_tree = std::size_t{1} << 26;

using Column = std::vector<std::string>;

std::string pad(std::string text, std::size_t width) {
    return text.append(width - std::min(width, display_width(text)), ' ');
}

std::string_view connector(const Column& column, std::size_t row) {
    if (column[row].empty()) return "";
    return row + 1 == column.size() || column[row + 1].empty() ? "└" : "├";
}

struct IfElseTree {
    std::string name;
    Pipeline then;
    Pipeline otherwise;
    Column then_lines;

    std::string text(Column otherwise_lines) && {
        if (then.passes().empty() && otherwise.passes().empty())
            return concat(if_else_marker, name, " (empty)");
        // Counted in bytes, which are never fewer than the columns.
        const std::size_t width = std::ranges::max(then_lines | std::views::transform(&std::string::size));
        const std::size_t rows = std::max(then_lines.size(), otherwise_lines.size());
        // A dash takes three bytes, so each tree inside a `then` triples the width.
        if (rows * width > largest_tree) throw std::length_error("the text of an if-else pass is too large");
        then_lines.resize(rows);
        otherwise_lines.resize(rows);

        std::string tree = concat(if_else_marker, name, ' ');
        for (std::size_t used = name.size(); used < width + 6; ++used) tree += "─";
        append(tree, "┐\n   └ ", pad("✔  " + then.name(), std::max<std::size_t>(width, 1) - 1), "     ",
               pad("❌ " + otherwise.name(), width));
        for (std::size_t row = 0; row < rows; ++row) {
            append(tree, "\n        ", connector(then_lines, row), ' ', pad(then_lines[row], width), "  ",
                   connector(otherwise_lines, row), ' ', otherwise_lines[row]);
        }
        return tree;
    }
};

/// Writes nested lists of passes without recursion.
class PassesWriter {
  public:
    PassResult<std::string> text(std::string_view heading, const Passes& passes, std::size_t indent) && {
        write(heading, 0);
        open(passes, indent);
        while (!levels_.empty()) {
            Level& level = levels_.back();
            if (level.next == level.passes.size()) {
                close();
            } else {
                TRY(write_pass(level.passes[level.next++], level.indent));
            }
        }
        return join(take_lines(0), "\n");
    }

  private:
    /// The indent stays a number until the end, or giving up on a cycle would take quadratic memory.
    struct Line {
        std::size_t indent;
        std::string text;
    };

    struct Level {
        Passes passes;
        std::size_t indent;
        std::size_t first_line;
        std::optional<IfElseTree> tree;  ///< Present when the passes are a branch.
        std::size_t next = 0;
    };

    PassResult<void> write_pass(const Pass& pass, std::size_t indent) {
        const std::size_t depth = levels_.size() - 1;
        if (const auto* if_else = std::get_if<PassOf<IfElsePass>>(&pass)) {
            Pipeline then = TRY((*if_else)->branch(true).enter(depth));
            Pipeline otherwise = TRY((*if_else)->branch(false).enter(depth));
            std::string name = TRY((*if_else)->name());
            open(then.passes(), 0, IfElseTree{std::move(name), then, std::move(otherwise)});
            return {};
        }
        write(concat(kinds[pass.index()].marker, TRY(base_of(pass).name())), indent);
        if (const auto* pipeline = std::get_if<PassOf<PipelinePass>>(&pass)) {
            open(TRY((*pipeline)->enter(depth)).passes(), indent + 2);
        }
        return {};
    }

    void open(const Passes& passes, std::size_t indent, std::optional<IfElseTree> tree = {}) {
        levels_.push_back({passes, indent, lines_.size(), std::move(tree)});
        if (passes.empty()) write("", indent);
    }

    void close() {
        Level level = std::move(levels_.back());
        levels_.pop_back();
        if (!level.tree) return;
        Column column = take_lines(level.first_line);
        if (level.tree->then_lines.empty()) {
            level.tree->then_lines = std::move(column);
            const Passes otherwise = level.tree->otherwise.passes();
            open(otherwise, 0, std::move(level.tree));
        } else {
            write(std::move(*level.tree).text(std::move(column)), levels_.back().indent);
        }
    }

    void write(std::string_view text, std::size_t indent) {
        for (std::size_t start = 0; start <= text.size(); start += lines_.back().text.size() + 1) {
            lines_.push_back({indent, std::string(text.substr(start, text.find('\n', start) - start))});
        }
    }

    Column take_lines(std::size_t first) {
        Column column;
        for (const auto& [indent, text] : lines_ | std::views::drop(first)) {
            column.push_back(std::string(indent, ' ') + text);
        }
        lines_.resize(first);
        return column;
    }

    std::vector<Line> lines_;
    std::vector<Level> levels_;
};

}  // namespace

PassResult<std::string> format_pass_manager(const Passes& passes) {
    return PassesWriter().text("PassManager", passes, 0);
}

PassResult<std::string> format_pipeline(const Pipeline& pipeline) {
    return PassesWriter().text(concat(pipeline_marker, pipeline.name()), pipeline.passes(), 2);
}

std::string pass_manager_debug_text(const Passes& passes) {
    DebugText list = DebugText::list(Layout::SingleLine);
    for (const Pass& pass : passes) {
        list.item(concat(kinds[pass.index()].name, '(', base_of(pass).debug_text(), ')'));
    }
    return DebugText::record("PassManager", Layout::SingleLine).field("passes", list.finish()).finish();
}

std::string format_log_element(const LogElement& step, const ExecutionLog& log) {
    return concat("Log(\"", step.pass_name, "\", action=", action_name(step.kind), ", components=",
                  step.components ? concat("Some(", log[*step.components].size(), ')') : "None", ')');
}

}  // namespace velmora

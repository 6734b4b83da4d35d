#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

/// Writes text whose lines stay within 80 columns wherever the pieces allow. Columns count bytes.
struct TextWriter {
    static constexpr std::size_t line_width = 80;

    std::string text;
    std::size_t column = 0;
    std::size_t indent = 0;

    void write_newline_indent() {
        text += '\n';
        text.append(indent, ' ');
        column = indent;
    }

    /// Starts a new line first when the piece does not fit.
    void write_fitted(std::string_view piece) {
        if (column + piece.size() > line_width) write_newline_indent();
        text += piece;
        column += piece.size();
    }

    /// A blank, or a new line when this one is full.
    void write_separator() {
        if (column >= line_width) return write_newline_indent();
        text += ' ';
        ++column;
    }

    void write_wrapped_token(std::string_view token) {
        write_separator();
        write_fitted(token);
        write_separator();
    }
};

}  // namespace velmora

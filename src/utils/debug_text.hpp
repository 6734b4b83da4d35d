// The layouts of debug texts: records, lists and maps, on one line or one item a line.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class Layout { SingleLine, MultiLine };

/// Collects the items between a pair of brackets. An item that spans lines is indented as a whole.
class DebugText {
  public:
    /// `Name { field: value, ... }`
    static DebugText record(std::string_view name, Layout layout);
    /// `Name(value, ...)`
    static DebugText tuple(std::string_view name, Layout layout);
    /// `[value, ...]`
    static DebugText list(Layout layout);
    /// `{key: value, ...}`
    static DebugText map(Layout layout);

    DebugText& item(std::string_view value);
    DebugText& field(std::string_view name, std::string_view value);
    std::string finish();

  private:
    DebugText(std::string opening, std::string_view padding, char closing, Layout layout);

    std::string text_;
    std::string_view padding_;
    char closing_;
    Layout layout_;
    bool is_empty_ = true;
};

}  // namespace velmora

#include "utils/debug_text.hpp"

#include "utils/text.hpp"

namespace velmora {

DebugText::DebugText(std::string opening, std::string_view padding, char closing, Layout layout)
    : text_(std::move(opening)), padding_(padding), closing_(closing), layout_(layout) {}

DebugText DebugText::record(std::string_view name, Layout layout) {
    return {concat(name, " {"), " ", '}', layout};
}
DebugText DebugText::tuple(std::string_view name, Layout layout) {
    return {concat(name, '('), "", ')', layout};
}
DebugText DebugText::list(Layout layout) { return {"[", "", ']', layout}; }
DebugText DebugText::map(Layout layout) { return {"{", "", '}', layout}; }

DebugText& DebugText::item(std::string_view value) {
    if (layout_ == Layout::SingleLine) {
        append(text_, is_empty_ ? padding_ : ", ", value);
    } else {
        text_ += "\n    ";
        for (const char byte : value) {
            text_ += byte;
            if (byte == '\n') text_ += "    ";
        }
        text_ += ',';
    }
    is_empty_ = false;
    return *this;
}

DebugText& DebugText::field(std::string_view name, std::string_view value) {
    return item(concat(name, ": ", value));
}

std::string DebugText::finish() {
    if (!is_empty_) text_ += layout_ == Layout::SingleLine ? padding_ : "\n";
    text_ += closing_;
    return std::move(text_);
}

}  // namespace velmora

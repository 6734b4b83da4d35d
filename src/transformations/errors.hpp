// The failures of passes, as values.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <string>

namespace velmora {

struct PassErr {
    enum class Kind : std::uint8_t {
        Failed,       ///< Each if-else around the pass adds its own words to the text.
        Refused,      ///< The pass broke the rules of its kind. From here on, the text is final.
        Unreadable,   ///< Its name, its requirements or what it invalidates cannot be had.
        WrongThread,  ///< A pipeline belongs to another thread.
        TooDeep,      ///< Pipelines are nested beyond `max_nesting`, as they are in a cycle.
    };

    Kind kind;
    std::string text;
    std::exception_ptr cause;  ///< What a pass written elsewhere has thrown, if anything.

    std::string message() const { return "Compilation Error: " + text; }
};

template <class T>
using PassResult = std::expected<T, PassErr>;

}  // namespace velmora

// The failures of the translators, as values.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

struct TranslationErr {
    std::string msg;
    std::string message() const { return "error encountered during translation: " + msg; }
};

/// A model that is no QUBO.
struct UnsuitableModelErr {
    enum class Kind : std::uint8_t { NotQuadratic, NotUnconstrained, SenseNotMinimize, Vtype };

    Kind kind;
    std::string reason;

    std::string message() const { return reason; }
};

/// A solver's result whose parts do not fit each other.
struct SolutionTranslationErr {
    std::string reason;
    std::string message() const { return reason; }
};

}  // namespace velmora

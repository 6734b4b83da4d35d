// The failures of the translators, as values.
#pragma once

#include <string>

namespace velmora {

struct TranslationErr {
    std::string msg;
    std::string message() const { return "error encountered during translation: " + msg; }
};

}  // namespace velmora

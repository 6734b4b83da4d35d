// What the translators of solver results share.
#pragma once

#include "translator/solution/solution_translator.hpp"
#include "utils/text.hpp"

namespace velmora {

inline std::unexpected<SampleTranslationErr> incorrect_length() {
    return std::unexpected(SampleTranslationErr{SampleTranslationErr::Kind::IncorrectLength});
}

inline std::unexpected<SampleTranslationErr> unexpected_variable(std::string name) {
    return std::unexpected(
        SampleTranslationErr{SampleTranslationErr::Kind::UnexpectedVariable, std::move(name)});
}

inline std::expected<void, SolutionTranslationErr> check_covers_samples(std::string_view list,
                                                                        std::size_t length,
                                                                        std::size_t samples) {
    if (length >= samples) return {};
    return std::unexpected(
        SolutionTranslationErr{concat("too few ", list, ": ", length, " for ", samples, " samples")});
}

/// An empty solution with room for the samples, unless their width shows that they will be refused.
inline Solution solution_for_samples(const Environment& environment, std::size_t samples, std::size_t width) {
    const bool fits = lock_or_panic(environment)->varcount() == width;
    return solution_for_environment(environment, fits ? samples : 0);
}

}  // namespace velmora

#pragma once

#include <expected>

#include "translator/errors.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {

template <class T>
using LpResult = std::expected<T, TranslationErr>;

template <class... Pieces>
[[gnu::cold]] std::unexpected<TranslationErr> lp_error(const Pieces&... pieces) {
    return std::unexpected(TranslationErr{concat(pieces...)});
}

/// Passes on an error of the core by its text.
template <class T, class Error>
LpResult<T> as_lp_result(std::expected<T, Error> result) {
    if (!result) return lp_error(result.error().message());
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return *std::move(result);
    }
}

}  // namespace velmora

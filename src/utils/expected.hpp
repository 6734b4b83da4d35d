#pragma once

#include <expected>
#include <utility>

/// The value of a `std::expected`; on an error the enclosing function returns that error.
#define TRY(...)                                                                \
    ({                                                                          \
        auto try_result = (__VA_ARGS__);                                        \
        if (!try_result) return std::unexpected(std::move(try_result).error()); \
        *std::move(try_result);                                                 \
    })

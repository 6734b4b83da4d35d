// When a run started and ended by the wall clock, and how long it used a QPU.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

inline constexpr std::uint32_t nanoseconds_per_second = 1'000'000'000;

/// A length of time that is not negative.
struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  ///< Less than a second.

    double in_seconds() const { return static_cast<double>(seconds) + nanoseconds / 1e9; }
};

/// A reading of the wall clock, counted from the Unix epoch.
struct Instant {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  ///< Less than a second.

    auto operator<=>(const Instant&) const = default;
};

Instant system_clock_now();

struct Timing {
    Instant start;
    Instant end;
    std::optional<double> qpu;  ///< In seconds.

    /// Nothing when the end lies before the start, as after the clock was set back.
    std::optional<Duration> total() const;

    bool operator==(const Timing&) const = default;
};

/// "Timing(start=2024-05-01T12:00:00Z, end=2024-05-01T12:00:00.25Z, qpu=None)"
std::string timing_repr(const Timing& timing);

}  // namespace velmora

#include "core/solution/timing.hpp"

#include <chrono>
#include <cstdlib>
#include <utility>

#include "utils/text.hpp"

namespace velmora {
namespace {

/// The quotient rounded down, and a remainder that is never negative.
std::pair<std::int64_t, std::int64_t> floor_divide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t remainder = value % divisor;
    return remainder < 0 ? std::pair(value / divisor - 1, remainder + divisor)
                         : std::pair(value / divisor, remainder);
}

std::string zero_padded(std::uint64_t number, std::size_t width) {
    const std::string digits = concat(number);
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

/// RFC 3339 in UTC. A year outside 0 to 9999 gets the sign and the digits that it needs.
std::string date_time_text(Instant instant) {
    // The calendar repeats every 400 years, which keeps any instant within the range of `std::chrono::year`.
    constexpr std::int64_t days_per_cycle = 146'097;
    const auto [days, second] = floor_divide(instant.seconds, 86'400);
    const auto [cycles, day] = floor_divide(days, days_per_cycle);
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    const std::int64_t year = 400 * cycles + static_cast<int>(date.year());

    std::string text = concat(year < 0 ? "-" : "", zero_padded(std::abs(year), 4));
    append(text, '-', zero_padded(static_cast<unsigned>(date.month()), 2));
    append(text, '-', zero_padded(static_cast<unsigned>(date.day()), 2));
    append(text, 'T', zero_padded(second / 3600, 2), ':', zero_padded(second / 60 % 60, 2));
    append(text, ':', zero_padded(second % 60, 2));
    if (instant.nanoseconds != 0) {
        append(text, '.', zero_padded(instant.nanoseconds, 9));
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text + 'Z';
}

}  // namespace

Instant system_clock_now() {
    const std::chrono::nanoseconds since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto [seconds, nanoseconds] = floor_divide(since_epoch.count(), nanoseconds_per_second);
    return {seconds, static_cast<std::uint32_t>(nanoseconds)};
}

std::optional<Duration> Timing::total() const {
    if (end < start) return std::nullopt;
    const std::uint64_t seconds =
        static_cast<std::uint64_t>(end.seconds) - static_cast<std::uint64_t>(start.seconds);
    if (end.nanoseconds >= start.nanoseconds) return Duration{seconds, end.nanoseconds - start.nanoseconds};
    return Duration{seconds - 1, nanoseconds_per_second + end.nanoseconds - start.nanoseconds};
}

std::string timing_repr(const Timing& timing) {
    return concat("Timing(start=", date_time_text(timing.start), ", end=", date_time_text(timing.end),
                  ", qpu=", timing.qpu ? concat(*timing.qpu) : "None", ')');
}

}  // namespace velmora

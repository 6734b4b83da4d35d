#include "serialization/versions/v0/timing.hpp"

#include <cmath>

#include "utils/fault.hpp"

namespace velmora {
namespace {

enum TimingField : wire::FieldNumber { Start = 1, End, Qpu };

/// Where Python's `datetime` ends.
constexpr double start_of_year_10000 = 253'402'300'800.0;

double seconds_since_epoch(Instant instant) {
    if (instant.seconds < 0) fault("the system clock was set to before 1970");
    return Duration{static_cast<std::uint64_t>(instant.seconds), instant.nanoseconds}.in_seconds();
}

Decoded<Instant> instant_at(double seconds) {
    if (!(seconds >= 0.0 && seconds < start_of_year_10000))
        return decode_error("the timing has an instant outside the years 1970 to 9999");
    const double whole = std::floor(seconds);
    const auto nanoseconds = std::llrint(static_cast<long double>(seconds - whole) * nanoseconds_per_second);
    return Instant{static_cast<std::int64_t>(whole) + nanoseconds / nanoseconds_per_second,
                   static_cast<std::uint32_t>(nanoseconds % nanoseconds_per_second)};
}

}  // namespace

void encode_ser_timing(wire::Writer& out, const Timing& timing) {
    out.real(Start, seconds_since_epoch(timing.start));
    out.real(End, seconds_since_epoch(timing.end));
    if (timing.qpu) out.real_element(Qpu, *timing.qpu);
}

Decoded<Timing> decode_ser_timing(wire::Reader& reader) {
    double start = 0.0;
    double end = 0.0;
    std::optional<double> qpu;
    TRY(read_message(reader, "SerTiming", {{Start, "start", start}, {End, "end", end}, {Qpu, "qpu", qpu}}));
    return Timing{TRY(instant_at(start)), TRY(instant_at(end)), qpu};
}

}  // namespace velmora

#include "check.hpp"
#include "core/solution/timing.hpp"

namespace velmora::test {
namespace {

const Case any_instant_has_a_date([] {
    check(timing_repr({{1714564800, 250'000'000}, {951782400, 0}, 0.5}) ==
          "Timing(start=2024-05-01T12:00:00.25Z, end=2000-02-29T00:00:00Z, qpu=0.5)");
    check(timing_repr({{-1, 1}, {INT64_MAX, 0}}) ==
          "Timing(start=1969-12-31T23:59:59.000000001Z, end=292277026596-12-04T15:30:07Z, qpu=None)");
});

const Case a_duration_is_exact_and_never_negative([] {
    const Instant start{5, 999'999'000};
    const Instant end{7, 500};
    check(Timing{start, end}.total()->in_seconds() == 1.0000015);
    check(Timing{start, start}.total()->in_seconds() == 0.0);
    check(!Timing{end, start}.total());
});

}  // namespace
}  // namespace velmora::test

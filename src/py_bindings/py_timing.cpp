#include "py_bindings/py_timing.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/binding/datetime.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto timer = R"(Used to measure the computation time of an algorithm.

Examples
--------
>>> import velmora as vl
>>> timer = vl.Timer.start()
>>> timing = timer.stop()
>>> timing.qpu is None
True)";

constexpr auto timing = R"(The object that holds information about an algorithm's runtime.

It is made by stopping a `Timer`, and a solution carries one as its `runtime`.

Examples
--------
>>> import velmora as vl
>>> timing = vl.Timer.start().stop()
>>> timing.add_qpu(0.5)
>>> timing.qpu
0.5)";

constexpr auto add_qpu = R"(Add to the time spent on the QPU.

Parameters
----------
value : float
    In seconds.

Raises
------
ValueError
    If `value` is negative.)";

}  // namespace doc

Timer start_timer() { return {system_clock_now()}; }
Timing stop_timer(const Timer& self) { return {self.start, system_clock_now()}; }

Object start(const Timing& self) { return make_utc_datetime(self.start.seconds, self.start.nanoseconds); }
Object end(const Timing& self) { return make_utc_datetime(self.end.seconds, self.end.nanoseconds); }

Duration duration_of(const Timing& timing) {
    const auto duration = timing.total();
    if (!duration) throw PyError(PyExc_RuntimeError, "Solution timing could not be computed correctly");
    return *duration;
}

Object total(const Timing& self) {
    const auto [seconds, nanoseconds] = duration_of(self);
    return make_timedelta(std::min<std::uint64_t>(seconds, INT64_MAX), nanoseconds);
}

double total_seconds(const Timing& self) { return duration_of(self).in_seconds(); }

void check_qpu(double value) {
    if (value < 0.0) throw PyError(PyExc_ValueError, "QPU time must not be negative.");
}

void set_qpu(Timing& self, std::optional<double> value) {
    if (value) check_qpu(*value);
    self.qpu = value;
}

void add_qpu(Timing& self, double value) {
    check_qpu(value);
    self.qpu = value + self.qpu.value_or(0.0);
}

bool timings_equal(const Timing& self, const Timing& other) { return self == other; }

}  // namespace

ClassSpec describe_class(Type<Timer>) {
    const Members members{
        static_method<start_timer, "start()">("Create a timer that starts counting immediately."),
        method<stop_timer, "stop($self)">("Get the `Timing` from the timer's start until now."),
    };
    return {.name = "Timer", .doc = doc::timer, .members = members};
}

ClassSpec describe_class(Type<Timing>) {
    const Members members{
        property<start>("start", "The starting time of the algorithm, in UTC."),
        property<end>("end", "The finishing time of the algorithm, in UTC."),
        property<total>("total", "The time from `start` to `end`."),
        property<total_seconds>("total_seconds", "The time from `start` to `end`, in seconds."),
        property<&Timing::qpu, set_qpu, "value">("qpu",
                                                 "The seconds spent on the QPU, if any were recorded."),
        method<add_qpu, "add_qpu($self, value)">(doc::add_qpu),
        slot::repr<timing_repr>(),
        slot::comparison<timings_equal>(),
    };
    return {.name = "Timing", .doc = doc::timing, .members = members};
}

}  // namespace velmora::py

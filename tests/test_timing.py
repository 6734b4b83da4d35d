"""Timers and timings."""

import math
import re
from datetime import UTC, datetime, timedelta

import pytest

from blob_messages import as_bytes, pb, wrap
from velmora import Solution, Timer


def test_a_timer_reads_the_wall_clock_in_utc():
    microsecond = timedelta(microseconds=1)
    before = datetime.now(UTC)
    timer = Timer.start()
    first, second = timer.stop(), timer.stop()
    assert before <= first.start == second.start <= first.end <= second.end <= datetime.now(UTC)
    assert first.start.tzinfo is UTC
    assert abs(second.total - (second.end - second.start)) <= microsecond
    assert second.total_seconds == pytest.approx(second.total.total_seconds(), abs=1e-6)

    start, end = re.fullmatch(r"Timing\(start=(\S+Z), end=(\S+Z), qpu=None\)", repr(first)).groups()
    assert (datetime.fromisoformat(start), datetime.fromisoformat(end)) == (first.start, first.end)


def test_qpu_time_adds_up_and_is_never_negative():
    timing = Timer.start().stop()
    timing.add_qpu(0.5)
    timing.add_qpu(value=1.5)
    with pytest.raises(ValueError, match=r"^QPU time must not be negative\.$"):
        timing.add_qpu(-1)
    with pytest.raises(ValueError, match=r"^QPU time must not be negative\.$"):
        timing.qpu = -1
    with pytest.raises(TypeError, match=r"^argument 'value': "):
        timing.qpu = "1"
    assert timing.qpu == 2
    assert repr(timing).endswith(", qpu=2)")
    timing.qpu = None
    assert timing.qpu is None


def test_timings_are_equal_by_value_and_have_no_order():
    timing = Timer.start().stop()
    copy = Solution._build([], timing=timing).runtime
    assert copy is not timing and copy == timing and not copy != timing and timing != 3
    timing.qpu, copy.qpu = 0.0, -0.0
    assert timing == copy
    copy.qpu = math.nan
    assert copy != copy
    with pytest.raises(TypeError):
        timing < copy
    with pytest.raises(AttributeError, match=r"^can't delete attribute$"):
        del timing.qpu


def stored(start, end):
    timing = as_bytes(pb.SerTiming(start=start, end=end, qpu=0.5))
    return Solution.decode(wrap(pb.SerSolution(sense="Minimize", timing=timing), version=1))


def test_a_stored_timing_may_end_before_it_starts():
    timing = stored(0.0, 1.0000015).runtime
    assert (timing.total, timing.total_seconds) == (timedelta(seconds=1, microseconds=1), 1.0000015)

    backwards = stored(2.5, 1.25)
    timing = backwards.runtime
    for total in ["total", "total_seconds"]:
        with pytest.raises(RuntimeError, match=r"^Solution timing could not be computed correctly$"):
            getattr(timing, total)
    assert timing.end - timing.start == timedelta(seconds=-1.25)
    assert repr(timing) == "Timing(start=1970-01-01T00:00:02.5Z, end=1970-01-01T00:00:01.25Z, qpu=0.5)"
    assert str(backwards).endswith("\n\nTiming:\nTotal: 0s\nQPU: 0.5s")

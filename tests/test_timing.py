"""Timers and timings."""

import math
import re
from datetime import UTC, datetime, timedelta

import pytest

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

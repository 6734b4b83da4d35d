"""Times jobs and prints one table row for each. A module of this folder named bench_*.py has a `run()`."""

import gc
import subprocess
import sys
import time


def best_time(job, setup=None, repeat=5):
    """The shortest of several runs, in seconds, and the last result.

    With `setup`, each run gets a fresh `setup()` as its argument. Neither that nor releasing a result is
    timed. Slow jobs are repeated less.
    """
    times = []
    while len(times) < repeat and (len(times) < 2 or sum(times) < 3):
        result = None
        arguments = (setup(),) if setup else ()
        gc.collect()
        gc.disable()
        start = time.perf_counter()
        result = job(*arguments)
        times.append(time.perf_counter() - start)
        gc.enable()
    return min(times), result


def print_row(job, ours, peer, outcome, target, met):
    print(f"| {job} | {ours} | {peer} | {outcome} | {target} | {'met' if met else 'MISSED'} |", flush=True)


def print_header():
    print("| job | Velmora | peer | result | target | |\n|---|---|---|---|---|---|")


def milliseconds(seconds):
    return f"{seconds * 1e3:.3g} ms" if seconds < 0.1 else f"{seconds * 1e3:.0f} ms"


def report_speedup(job, ours, peer_name, peer, target):
    """`ours` and `peer` are times; a target below 1 allows us to be that much slower."""
    ratio = peer / ours
    outcome = f"{ratio:.1f}x faster" if ratio >= 1 else f"{1 / ratio:.1f}x slower"
    wanted = (
        "ahead" if target == 1 else f"{target}x faster" if target > 1 else f"at most {1 / target:.0f}x slower"
    )
    print_row(job, milliseconds(ours), f"{peer_name}: {milliseconds(peer)}", outcome, wanted, ratio >= target)


def report_scaling(job, time_at, size, most=20):
    """`time_at(n)` is the time of the job at size n; ten times the size may cost `most` times the time."""
    small, large = time_at(size), time_at(10 * size)
    peer = f"itself at a tenth: {milliseconds(small)}"
    outcome = f"{large / small:.1f}x the time"
    print_row(
        f"{job}, size {10 * size:,}",
        milliseconds(large),
        peer,
        outcome,
        f"at most {most}x",
        large <= most * small,
    )


def report_memory(job, setup, code, limit_mb):
    """How far `code` raises the resident memory of a fresh interpreter above where `setup` left it."""
    script = f"""
def status(field):
    with open("/proc/self/status") as lines:
        return next(int(line.split()[1]) for line in lines if line.startswith(field))
{setup}
with open("/proc/self/clear_refs", "w") as peak:
    peak.write("5")
before = status("VmRSS")
{code}
print((status("VmHWM") - before) / 1024)
"""
    used = float(subprocess.run([sys.executable, "-c", script], check=True, stdout=subprocess.PIPE).stdout)
    print_row(job, f"{used:.0f} MB", "", "", f"under {limit_mb} MB", used < limit_mb)

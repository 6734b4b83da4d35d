"""Runs every benchmark, or those named on the command line: `python benchmarks/run.py expressions`."""

import importlib
import sys
from pathlib import Path

import dimod

from harness import print_header

if __name__ == "__main__":
    available = sorted(path.stem.removeprefix("bench_") for path in Path(__file__).parent.glob("bench_*.py"))
    print(f"The peer is dimod {dimod.__version__}.\n")
    print_header()
    for name in sys.argv[1:] or available:
        importlib.import_module(f"bench_{name}").run()

# Every target sets up what it needs: Debian packages, a virtual environment and the build.

PYTHON ?= python3
VENV ?= .venv
JOBS ?= $(shell nproc)

# ICU only checks the Unicode tables in the native tests; the module is built from unicode-data and needs no ICU.
SYSTEM_PACKAGES := g++ ccache python3-dev python3-venv libboost1.81-dev libzstd-dev unicode-data libicu-dev
TOOLS := $(VENV)/installed
CXX_FILES = $(shell find src tests -name '*.cpp' -o -name '*.hpp')

export PATH := $(abspath $(VENV))/bin:$(PATH)
export PYTHONPATH := $(CURDIR)/build/dev

# $(call configure,folder,options)
configure = cmake -S . -B $(1) -G Ninja --log-level=WARNING -DVELMORA_DEVELOPMENT=ON \
	-DPython_EXECUTABLE=$(abspath $(VENV))/bin/python $(2)

# Instrumented code draws false warnings, and the check for null references objects to catching the unwinding
# of a thread, which carries no object. AddressSanitizer still reports every access through null.
SANITIZERS := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize=null -fno-sanitize-recover=all \
	-D_GLIBCXX_ASSERTIONS -O1 -g1 -fno-omit-frame-pointer -w

# libFuzzer needs clang; Debian's clang-19 compiles `std::expected`. Each fuzzer runs for FUZZ_SECONDS.
FUZZ_PACKAGES := clang-19 libclang-rt-19-dev
FUZZ_SECONDS ?= 600
FUZZ_TARGETS := environment expression constraints model solution_v0 solution_v1 lp
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS \
	-g -fno-omit-frame-pointer

.PHONY: build test test-pythons sanitize fuzz example bench lint format clean wheel-check

build: build/dev/build.ninja $(TOOLS)
	cmake --build build/dev -j $(JOBS)

test: build
	build/dev/native_tests
	python -m pytest -q -n $(JOBS)

# Runs as root: builds and tests the module on Debian's 3.13, 3.14, 3.15 and 3.14-dbg in a Debian sid root made
# with debootstrap, and compares the corpus of tests/interpreters with this build's. PYTHONS picks some of them.
test-pythons: build
	scripts/install-system-packages debootstrap curl
	JOBS=$(JOBS) scripts/test-pythons $(abspath $(VENV))/bin/python $(PYTHONS)

# The interpreter is not built with the sanitizers, so their runtime is loaded ahead of it, and with it the
# C++ library whose `throw` it wraps. The interpreter's own leaks would drown a leak report.
sanitize: build/sanitize/build.ninja $(TOOLS)
	cmake --build build/sanitize -j $(JOBS)
	build/sanitize/native_tests
	LD_PRELOAD="$$(g++ -print-file-name=libasan.so) $$(g++ -print-file-name=libstdc++.so)" \
	ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
	PYTHONMALLOC=malloc PYTHONPATH=$(CURDIR)/build/sanitize \
	python -m pytest -q -n $(JOBS) --capture=sys -m "not needs_plain_allocator"

# The fuzzers run side by side, each on one core; what they find lands in build/fuzz/findings.
fuzz: build/fuzz/build.ninja $(TOOLS)
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

example: build
	python examples/knapsack.py
	python examples/pipeline.py
	python examples/depot.py

bench: build
	python benchmarks/run.py $(ONLY)

# stubtest compares the stubs with the module that was built, as stub-docstrings compares their docstrings with
# the module's (without --check it writes them); clang-tidy reads the build's compile commands.
lint: build
	python scripts/check-layers
	python scripts/stub-docstrings --check
	@clang-format --dry-run --Werror $(CXX_FILES)
	ruff format --check --quiet
	ruff check --quiet
	python -m mypy.stubtest velmora --allowlist tests/stubtest-allowlist.txt
	mypy
	pyright --pythonpath $(abspath $(VENV))/bin/python
	run-clang-tidy.py -quiet -p build/dev -j $(JOBS) -clang-tidy-binary $(abspath $(VENV))/bin/clang-tidy \
		'/src/' '/tests/native/' > build/clang-tidy.log || { cat build/clang-tidy.log; exit 1; }

# Runs as root: it makes minimal Debian roots with debootstrap and runs each wheel in one with chroot.
wheel-check: $(TOOLS)
	scripts/install-system-packages debootstrap curl
	scripts/check-wheel $(VENV)/bin/python

format: $(TOOLS)
	@clang-format -i $(CXX_FILES)
	ruff check --quiet --select I --fix
	ruff format --quiet

clean:
	rm -rf build dist

build/dev/build.ninja: | $(TOOLS)
	$(call configure,build/dev,-DCMAKE_BUILD_TYPE=Release)

build/sanitize/build.ninja: | $(TOOLS)
	$(call configure,build/sanitize,-DCMAKE_CXX_COMPILER=g++ -DCMAKE_CXX_FLAGS="$(SANITIZERS)")

build/fuzz/build.ninja: | $(TOOLS)
	scripts/install-system-packages $(FUZZ_PACKAGES)
	cmake -S . -B build/fuzz -G Ninja --log-level=WARNING -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=Release \
		-DPython_EXECUTABLE=$(abspath $(VENV))/bin/python -DCMAKE_CXX_COMPILER=clang++-19 \
		-DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"

$(TOOLS): requirements-dev.txt requirements-test.txt
	scripts/install-system-packages $(SYSTEM_PACKAGES)
	test -x $(VENV)/bin/python || $(PYTHON) -m venv $(VENV)
	$(VENV)/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-dev.txt
	touch $@

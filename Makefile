# Every target sets up what it needs: Debian packages, a virtual environment and the build.

PYTHON ?= python3
VENV ?= .venv
JOBS ?= $(shell nproc)

SYSTEM_PACKAGES := g++ ccache python3-dev python3-venv libboost1.81-dev libicu-dev libzstd-dev
TOOLS := $(VENV)/installed
CXX_FILES = $(shell find src tests -name '*.cpp' -o -name '*.hpp')

export PATH := $(abspath $(VENV))/bin:$(PATH)
export PYTHONPATH := $(CURDIR)/build/dev

# $(call configure,folder,options)
configure = cmake -S . -B $(1) -G Ninja --log-level=WARNING -DVELMORA_DEVELOPMENT=ON \
	-DPython_EXECUTABLE=$(abspath $(VENV))/bin/python $(2)

.PHONY: build test example bench lint format clean

build: build/dev/build.ninja $(TOOLS)
	cmake --build build/dev -j $(JOBS)

test: build
	build/dev/native_tests
	python -m pytest -q -n $(JOBS)

example: build
	python examples/knapsack.py

bench: build
	python benchmarks/run.py $(ONLY)

lint: $(TOOLS)
	@clang-format --dry-run --Werror $(CXX_FILES)
	ruff format --check --quiet
	ruff check --quiet

format: $(TOOLS)
	@clang-format -i $(CXX_FILES)
	ruff check --quiet --select I --fix
	ruff format --quiet

clean:
	rm -rf build dist

build/dev/build.ninja: | $(TOOLS)
	$(call configure,build/dev,-DCMAKE_BUILD_TYPE=Release)

$(TOOLS): requirements-dev.txt
	scripts/install-system-packages $(SYSTEM_PACKAGES)
	test -x $(VENV)/bin/python || $(PYTHON) -m venv $(VENV)
	$(VENV)/bin/python -m pip install --quiet --disable-pip-version-check -r requirements-dev.txt
	touch $@

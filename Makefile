# Set-up and everyday jobs. `make demo` and `make test` work from a fresh
# clone: both install what they need first (make deps).

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build and the tests need.
DEPS_PACKAGES := cmake g++ make libgtest-dev octave liboctave-dev

.PHONY: all deps build demo test clean octave-pkg

all: build

deps:
	@missing=""; \
	for p in $(DEPS_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -z "$$missing" ]; then exit 0; fi; \
	if [ "$$(id -u)" = 0 ]; then \
	  echo "installing:$$missing"; \
	  export DEBIAN_FRONTEND=noninteractive; \
	  apt-get update -qq && apt-get install -y -qq --no-install-recommends $$missing; \
	else \
	  echo "Please install these Debian packages (as root: apt-get install$$missing)"; exit 1; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	$(BUILD)/demo/blend_demo $(BUILD)/modules
	@if [ -f $(BUILD)/octave/colblend.mex ]; then \
	  octave-cli --no-gui --norc --no-history --quiet \
	    --eval "addpath('$(CURDIR)/octave', '$(abspath $(BUILD))/octave'); blend_demo"; \
	else \
	  echo "Octave demo skipped: the Octave modules were not built (octave-cli or mkoctfile missing)"; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The Octave package dist/<name>-<version>.tar.gz, built from the tree;
# `pkg install` compiles it on a machine with liboctave-dev.
octave-pkg:
	sh octave/package/make_package.sh $(CURDIR)/dist

clean:
	rm -rf $(BUILD)

# Benchmarks and the peer comparison; neither is run by `make test` or CI.
# Each installs its own packages, so the test set-up stays lean.
BENCH_PACKAGES := libbenchmark-dev
PEER_PACKAGES := octave liboctave-dev python3-numpy python3-scipy python3-matplotlib
BENCH_ARGS ?=
PEERS_PLOT ?= bench/peers/peers.png
# Timings move by tens of percent when the scheduler migrates a run between
# cores; every timed process is pinned to one core (empty: not pinned).
BENCH_PIN ?= taskset -c $(shell [ "$$(nproc)" -gt 1 ] && echo 1 || echo 0)

.PHONY: bench bench-peers

bench: deps
	@$(MAKE) --no-print-directory deps DEPS_PACKAGES="$(BENCH_PACKAGES)"
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target blend_benchmark
	$(BENCH_PIN) $(BUILD)/bench/blend_benchmark $(BENCH_ARGS)

# Octave and its headers come first, so that the build makes the .mex modules.
bench-peers: deps
	@$(MAKE) --no-print-directory deps DEPS_PACKAGES="$(PEER_PACKAGES)"
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	$(BENCH_PIN) /usr/bin/python3 bench/peers/peers.py --build $(BUILD) --out $(BUILD)/bench-peers \
	  --plot $(PEERS_PLOT) --mex-dir $(BUILD)/octave

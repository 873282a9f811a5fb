# Copyright (c) 2026, The colblend and vecblend authors
# SPDX-License-Identifier: BSD-3-Clause
#
# Set-up and everyday jobs. `make demo` and `make test` work from a fresh
# clone: both install what they need first (make deps).

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build and the tests need. "a|b" takes whichever of the
# two apt offers: Octave's headers are liboctave-dev up to Debian 12 and
# octave-dev from Debian 13 on.
OCTAVE_DEV := liboctave-dev|octave-dev
DEPS_PACKAGES := cmake g++ make libgtest-dev octave $(OCTAVE_DEV)
# gdb watches which kernel path the modules that pkg builds run; valgrind
# watches Octave free results after the modules that made them are gone;
# git commits a copy of the tree for the build-folder test.
DEPS_PACKAGES += gdb valgrind git

.PHONY: all deps deps-demo build demo test clean octave-pkg test-sanitize deps-fuzz fuzz deps-leaks check-leaks

all: build

# `make deps` installs what `make test` needs; each other target asks for its
# own list (through DEPS_PACKAGES) and names itself (DEPS_FOR). apt's output
# goes to DEPS_LOG; the terminal gets one line.
DEPS_FOR ?= make $(or $(MAKECMDGOALS),deps)
DEPS_LOG ?= $(abspath $(BUILD))/apt.log
export DEPS_FOR DEPS_LOG

# $(call install_deps,<packages>,<what for>), a recipe line: as root,
# installs what is missing; as a user without root, where something is
# missing, names the apt-get command to run as root. It runs as make expands
# the recipe (not under make -n), so that a failure stops make with its one
# line (make's "*** ...  Stop.") and nothing after it.
install_deps = $(if $(findstring n,$(firstword -$(MAKEFLAGS))),@:,$(call stop_on_failure,$(shell sh tools/install_packages.sh --make '$(DEPS_LOG)' '$(2)' $(foreach p,$(1),'$(p)'))))
stop_on_failure = $(if $(1),$(error $(1)),@:)

deps:
	$(call install_deps,$(DEPS_PACKAGES),$(DEPS_FOR))

# What `make demo` needs: the build and Octave, none of the test tools (its
# build leaves the tests out, so GoogleTest is not among them).
DEMO_PACKAGES := cmake g++ make octave $(OCTAVE_DEV)

deps-demo:
	$(call install_deps,$(DEMO_PACKAGES),make demo)

# Root in a clone that another user owns (`sudo make demo`): root installs
# what is missing, then the build and the run go on as the clone's owner
# (tools/as_owner.sh), so that nothing in the clone belongs to root.
CLONE_OWNER := $(shell sh tools/as_owner.sh --who)
as_owner = @sh tools/as_owner.sh $(MAKE) --no-print-directory $(1)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# `make demo` prints what it computes, under a heading per host. The build's
# own output (cmake's progress, the sub-makes' directory lines) and the
# commands show only with VERBOSE=1, or when the build fails.
ifeq ($(VERBOSE),1)
DEMO_QUIET :=
else
DEMO_QUIET := @
endif

# The build for `make demo` and `make test`: its output shows only with
# VERBOSE=1, or in full when it fails. $(2) is ON where the tests are built
# too: a build folder that the demo configured without them is configured
# again with them; one that has them keeps them.
configure_build = { [ -f $(BUILD)/CMakeCache.txt ] && \
  { [ "$(1)" != ON ] || grep -q '^BLEND_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt; }; } || \
  cmake -S . -B $(BUILD) -DBLEND_TESTS=$(1) $(CMAKE_FLAGS)
ifeq ($(VERBOSE),1)
define quiet_build
	@$(call configure_build,$(2))
	cmake --build $(BUILD) -j $(JOBS)
endef
else
define quiet_build
	@echo "Building the modules and $(1) in $(BUILD)/ (VERBOSE=1 shows the build) ..."
	@log=$$(mktemp); \
	if { $(call configure_build,$(2)); } >"$$log" 2>&1 \
	   && cmake --build $(BUILD) -j $(JOBS) >>"$$log" 2>&1; then \
	  rm -f "$$log"; \
	else \
	  cat "$$log"; rm -f "$$log"; echo "the build failed" >&2; exit 1; \
	fi
endef
endif

demo: deps-demo
ifneq ($(CLONE_OWNER),)
	$(call as_owner,demo)
else
	$(call quiet_build,the demo,OFF)
	@echo
	$(DEMO_QUIET)$(BUILD)/demo/blend_demo $(BUILD)/modules
	@echo
	$(DEMO_QUIET)if [ -f $(BUILD)/octave/colblend.oct ]; then \
	  octave-cli --no-gui --norc --no-history --quiet \
	    --eval "addpath('$(CURDIR)/octave', '$(abspath $(BUILD))/octave'); blend_demo('$(abspath $(BUILD))/octave-mex')"; \
	else \
	  echo "GNU Octave: skipped, the Octave modules were not built (octave-cli or mkoctfile missing, or an Octave older than 6.2)"; \
	fi
endif

# `make test` prints what it runs and CTest's summary; a failing test's
# output is printed in full, without the lines of the tests that passed.
# VERBOSE=1 shows the build and every test's line as well.
test: deps
ifneq ($(CLONE_OWNER),)
	$(call as_owner,test)
else
	$(call quiet_build,the tests,ON)
ifeq ($(VERBOSE),1)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
else
	@echo "Running $$(cd $(BUILD) && ctest -N | sed -n 's/^Total Tests: //p') tests:" \
	  "cd $(BUILD) && ctest --output-on-failure -j $(JOBS)"
	@echo "(quiet until the summary, a minute or more with two jobs: the package, MEX and valgrind tests take longest)"
	@log=$$(mktemp); \
	if (cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) >"$$log" 2>&1; then \
	  sed -n '/tests passed/,$$p' "$$log"; rm -f "$$log"; \
	else \
	  grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$$' "$$log"; \
	  rm -f "$$log"; exit 1; \
	fi
endif
endif

# octave/parallel_blocks.m on three local workers (Debian's octave-parallel,
# which these two targets and the cluster ones install): every block the
# same bits as one call. bench-parallel times it on PARALLEL_WORKERS workers
# as docs/cluster.md reports.
PARALLEL_PACKAGES := $(DEMO_PACKAGES) octave-parallel
PARALLEL_WORKERS ?= 4
PARALLEL_OCTAVE = octave-cli --no-gui --norc --no-history --quiet \
  --eval "addpath('$(CURDIR)/octave', '$(abspath $(BUILD))/octave'); parallel_blocks ($(PARALLEL_ARGS))"

.PHONY: deps-parallel test-parallel bench-parallel

deps-parallel:
	$(call install_deps,$(PARALLEL_PACKAGES),$(DEPS_FOR))

test-parallel: PARALLEL_ARGS = 3, 2e5 + 1
test-parallel: deps-parallel
	$(call quiet_build,the parallel example,OFF)
	$(DEMO_QUIET)$(PARALLEL_OCTAVE)

bench-parallel: PARALLEL_ARGS = $(PARALLEL_WORKERS), 4e6, 9
bench-parallel: deps-parallel
	$(call quiet_build,the parallel example,OFF)
	$(DEMO_QUIET)$(PARALLEL_OCTAVE)

# docs/cluster.md's two forms on simulated machines (needs root): the
# parallel package's servers on three nodes (network namespaces with host
# names and hosts files of their own, servers as nobody) and array_job under
# a Slurm started for the run and under xargs -P, each checked bit for bit
# against one call, with a node killed or stopped in the middle of a run; it
# leaves no namespace, process or file behind. bench-cluster measures what
# docs/cluster.md reports. Neither needs the CMake build: the nodes load the
# package, built from the tree and installed once.
CLUSTER_PACKAGES := make g++ octave $(OCTAVE_DEV) octave-parallel slurm-wlm munge iproute2

.PHONY: deps-cluster test-cluster bench-cluster

deps-cluster:
	$(call install_deps,$(CLUSTER_PACKAGES),$(DEPS_FOR))

test-cluster: deps-cluster
	sh octave/tests/cluster_test.sh

bench-cluster: deps-cluster
	sh octave/tests/cluster_test.sh bench

# Every suite and the package on the Octave of other Debian releases (6.2
# in Debian 11, 9.4 in Debian 13, 11.3 in Debian testing), each in a
# debootstrap chroot kept in /var/cache/linblend-octave-chroots and reused;
# needs root. The machine's own Octave is the one `make test` uses.
.PHONY: test-octave-versions
test-octave-versions:
	sh octave/tests/octave_versions.sh $(OCTAVE_RELEASES)

# The Debian package octave-linblend, built from the package tarball with
# dh-octave (packaging/debian/) in a debootstrap chroot of Debian 12, 13 and
# testing (DEB_RELEASES), cached beside the version tests' chroots: two
# builds compared byte for byte, lintian, the installed package's
# self-tests and its worked examples on a processor without AVX (qemu
# Nehalem). The packages land in dist/deb/<release>/; needs root.
DEB_RELEASES ?= bookworm trixie forky

.PHONY: deb test-octave-32bit
deb:
	sh packaging/make_deb.sh $(DEB_RELEASES)

# pkg install on a 32-bit Octave (Debian 12's i386, in a chroot) stops at
# once with the message that a 64-bit Octave is needed; needs root.
test-octave-32bit:
	sh octave/tests/octave32_test.sh

# The Octave package dist/<name>-<version>.tar.gz, built from the tree;
# `pkg install` compiles it on a machine with Octave's headers (liboctave-dev
# on Debian 12, octave-dev from 13 on), g++ and make.
octave-pkg:
	sh octave/package/make_package.sh $(CURDIR)/dist


# The recipe of every whole-suite target below: configure a build folder of
# its own, build everything, run every suite.
# $(call configure_build_test,<folder>,<cmake options>,<ctest options>,<environment>)
# <environment> (NAME=value words) applies to the build and the tests.
define configure_build_test
	cmake -S . -B $(1) $(2) $(CMAKE_FLAGS)
	$(4) cmake --build $(1) -j $(JOBS)
	cd $(1) && $(4) ctest --output-on-failure -j $(JOBS) $(3)
endef

# The whole suite again, with every module, the substitute host and every test
# built with AddressSanitizer (leak checks included) and UndefinedBehaviorSanitizer.
SANITIZE_BUILD ?= build-sanitize
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
                 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: deps
	$(call configure_build_test,$(SANITIZE_BUILD),-DBLEND_SANITIZE=ON,,$(SANITIZER_ENV))

# libFuzzer harnesses, one per gateway, each run for FUZZ_SECONDS from the
# committed seeds in fuzz/corpus/. Built with clang in a folder of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev

deps-fuzz:
	$(call install_deps,$(DEPS_PACKAGES) $(FUZZ_PACKAGES),$(DEPS_FOR))

fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DBLEND_SANITIZE=ON -DBLEND_FUZZ=ON -DBLEND_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Refused and valid calls of both modules inside octave-cli under valgrind:
# fails when anything allocated by the modules' code is lost. Too slow for CI.
LEAK_ROUNDS ?= 200

deps-leaks:
	$(call install_deps,$(DEPS_PACKAGES) valgrind,$(DEPS_FOR))

check-leaks: deps-leaks build
	sh octave/tests/check_leaks.sh $(BUILD) $(LEAK_ROUNDS)

# Benchmarks and the peer comparison; neither is run by `make test` or CI.
# Each installs its own packages, so the test set-up stays lean.
BENCH_PACKAGES := libbenchmark-dev
PEER_PACKAGES := octave $(OCTAVE_DEV) python3-numpy python3-scipy python3-matplotlib
# Every benchmark's repetitions interleaved with the others', so that a slow
# spell on a shared machine hits all of them alike; the ratios printed at the
# end take each benchmark's fastest repetition.
BENCH_ARGS ?= --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
              --benchmark_min_time=0.2
PEERS_PLOT ?= bench/peers/peers.png
# Timings move by tens of percent when the scheduler migrates a run between
# cores; every timed process is pinned to one core (empty: not pinned).
BENCH_PIN ?= taskset -c $(shell [ "$$(nproc)" -gt 1 ] && echo 1 || echo 0)

.PHONY: bench bench-peers bench-workloads

bench: deps
	$(call install_deps,$(BENCH_PACKAGES),$(DEPS_FOR))
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target blend_benchmark
	@# BENCH_ARGS reaches the benchmark split at blanks and otherwise as
	@# written: parentheses, bars and globs in a filter stay as they are.
	set -f; args='$(subst ','\'',$(BENCH_ARGS))'; \
	$(BENCH_PIN) $(BUILD)/bench/blend_benchmark $$args

# Octave and its headers come first, so that the build makes the Octave modules.
bench-peers: deps
	$(call install_deps,$(PEER_PACKAGES),$(DEPS_FOR))
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	$(BENCH_PIN) /usr/bin/python3 bench/peers/peers.py --build $(BUILD) --out $(BUILD)/bench-peers \
	  --plot $(PEERS_PLOT) --oct-dir $(BUILD)/octave --mex-dir $(BUILD)/octave-mex

# The workloads users have, end to end in Octave (bench/peers/workloads.py,
# docs/speed.md): every build of BENCH_BUILDS (NAME=FOLDER words, a build
# folder or a folder the .oct files are installed below; the first is the one
# the others are held against) in a fresh process per round, with
# numpy.interp, interp1 and the floor. Builds $(BUILD) only; build the others
# first. About 7 minutes a build and 4 more for each further one;
# WORKLOADS_ARGS=--quick takes about a minute.
BENCH_BUILDS ?= this=$(BUILD)
WORKLOADS_ARGS ?=

bench-workloads: deps
	$(call install_deps,$(PEER_PACKAGES),$(DEPS_FOR))
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target colblend_octave vecblend_octave
	OPENBLAS_NUM_THREADS=1 $(BENCH_PIN) /usr/bin/python3 bench/peers/workloads.py \
	  --out $(BUILD)/bench-workloads $(WORKLOADS_ARGS) $(BENCH_BUILDS)

# Every GoogleTest suite, the substitute host and both modules cross-built for
# arm64 Linux (aarch64-linux-gnu-g++) and run under qemu-user. GoogleTest is
# compiled from the sources of Debian's googletest package.
ARM64_BUILD ?= build-arm64
ARM64_PACKAGES := cmake make g++-aarch64-linux-gnu qemu-user googletest

.PHONY: deps-arm64 test-arm64

deps-arm64:
	$(call install_deps,$(ARM64_PACKAGES),$(DEPS_FOR))

test-arm64: deps-arm64
	$(call configure_build_test,$(ARM64_BUILD),-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/aarch64-linux-gnu.cmake)

# The same on the other 64-bit Linux processors that Debian builds for:
# ppc64el (POWER, little-endian), s390x (IBM Z, big-endian) and riscv64, each
# cross-built with Debian's g++-<triple> and run under qemu-user. GCC fuses
# multiply-adds by default on all three, which the generated-code check
# catches. `make test-cross` runs all three; CROSS_EXCLUDE (a ctest -E
# pattern, empty: none) leaves tests out of each suite, as CI does.
CROSS_ARCHES := ppc64el s390x riscv64
cross_triple_ppc64el := powerpc64le-linux-gnu
cross_triple_s390x := s390x-linux-gnu
cross_triple_riscv64 := riscv64-linux-gnu
CROSS_EXCLUDE ?=
CROSS_CTEST_ARGS = $(if $(CROSS_EXCLUDE),-E '$(CROSS_EXCLUDE)')
# What CI leaves out of each emulated suite, for time: the walks over the
# longest edge vector (16 GiB) and the monotonicity sweeps, minutes each
# under qemu. The kernel, golden and gateway suites and the generated-code
# checks all run.
CROSS_CI_EXCLUDE := ^(LongestEdgeVector|EdgesMonotonicSweep)\.

.PHONY: test-cross test-cross-ci $(CROSS_ARCHES:%=test-%) $(CROSS_ARCHES:%=deps-%)

define cross_rules
deps-$(1):
	$$(call install_deps,cmake make g++-$$(cross_triple_$(1)) qemu-user googletest,$$(DEPS_FOR))

test-$(1): deps-$(1)
	$$(call configure_build_test,build-$(1),-DCMAKE_TOOLCHAIN_FILE=$$(CURDIR)/cmake/toolchains/$$(cross_triple_$(1)).cmake,$$(CROSS_CTEST_ARGS))
endef
$(foreach a,$(CROSS_ARCHES),$(eval $(call cross_rules,$(a))))

test-cross: $(CROSS_ARCHES:%=test-%)

test-cross-ci:
	@$(MAKE) --no-print-directory test-cross CROSS_EXCLUDE='$(CROSS_CI_EXCLUDE)'

# Rewrites the golden table tests/golden/golden_results.txt from its
# generator. The table is defined on x86-64; review the difference before
# committing it.
GOLDEN_TABLE := tests/golden/golden_results.txt

.PHONY: golden

golden: deps
	@[ "$$(uname -m)" = x86_64 ] || { echo "the golden table is generated on x86-64 only"; exit 1; }
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target golden_generator
	$(BUILD)/tests/golden_generator > $(GOLDEN_TABLE).new
	mv $(GOLDEN_TABLE).new $(GOLDEN_TABLE)

# Every suite built natively with the scalar fallback alone: no SSE2, AVX2 or
# NEON path, as on a processor that has none of them.
PORTABLE_BUILD ?= build-portable

.PHONY: test-portable

test-portable: deps
	$(call configure_build_test,$(PORTABLE_BUILD),-DBLEND_LANES=scalar)

# What the system reports of this processor's wide features (those the kernel
# paths need), and the path that the automatic choice must make for it: the
# runs that hold the processor-feature query to the processor read these.
# (avx512: F, CD, BW, DQ and VL, as the query asks).
cpu_flags = $(shell grep -m1 '^flags' /proc/cpuinfo)
NATIVE_FEATURES = $(strip $(filter avx2,$(cpu_flags)) \
  $(if $(and $(filter avx2,$(cpu_flags)),$(filter avx512f,$(cpu_flags)),$(filter avx512cd,$(cpu_flags)),$(filter avx512bw,$(cpu_flags)),$(filter avx512dq,$(cpu_flags)),$(filter avx512vl,$(cpu_flags))),avx512))
NATIVE_PATH = $(if $(filter avx512,$(NATIVE_FEATURES)),AVX512,$(if $(filter avx2,$(NATIVE_FEATURES)),AVX2,SSE2))

# Every GoogleTest suite, the substitute host and both modules cross-built for
# 64-bit Windows with MinGW-w64 (x86_64-w64-mingw32-g++, POSIX thread model)
# and run under wine, in a wine prefix of their own inside the build folder.
# GoogleTest is compiled from the sources of Debian's googletest package.
WINDOWS_BUILD ?= build-windows
WINDOWS_PACKAGES := cmake make g++-mingw-w64-x86-64 wine wine64 googletest qemu-user

.PHONY: deps-windows test-windows

deps-windows:
	$(call install_deps,$(WINDOWS_PACKAGES),$(DEPS_FOR))

# A test that fails is run once more: now and then a program connects to the
# wineserver just as it quits for lack of clients, and wine fails it with
# "wine client error: ... Connection reset by peer". A real fault fails twice.
#
# Then the processor-feature query in the form that MSVC builds (<intrin.h>,
# as MinGW-w64 builds it too), held to what the system reports of this
# processor, and under qemu-user as a processor without AVX (Nehalem).
WINDOWS_QUERY_TESTS = ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -R '^KernelSets[.]' --repeat until-pass:2
test-windows: deps-windows
	$(call configure_build_test,$(WINDOWS_BUILD),-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/x86_64-w64-mingw32.cmake,--repeat until-pass:2)
	@echo "== the feature query under wine on this processor: [$(NATIVE_FEATURES)], $(NATIVE_PATH)"
	BLEND_EXPECTED_FEATURES="$(NATIVE_FEATURES)" BLEND_EXPECTED_PATH=$(NATIVE_PATH) $(WINDOWS_QUERY_TESTS)
	@echo "== the feature query under wine as a processor without AVX (qemu-user, Nehalem)"
	BLEND_WINE_EMULATOR="qemu-x86_64 -cpu Nehalem" BLEND_EXPECTED_FEATURES= BLEND_EXPECTED_PATH=SSE2 $(WINDOWS_QUERY_TESTS)

# Every build kind that users make, run as a processor without AVX (qemu-user,
# Nehalem): the automatic choice must be SSE2 and no AVX2 instruction may
# run, whatever the flags. Each kind's module files are read as well
# (tests/checks/check_isa_separation.sh):
#   - the CMake build at -O2, every suite; its kernel-set, lanes and golden
#     suites again as a processor with AVX but not AVX2 (SandyBridge) and as
#     one with AVX2 but not AVX-512 (Haswell), each with the answers that the
#     processor-feature query must give there, and its kernel-set suite on
#     this processor, held to what the system reports of it;
#   - the CMake build at Debug (-O0) and with LTO, every suite, or with
#     NO_AVX2_QUICK=1 (as CI runs them) the kernel, gateway and golden suites
#     and the module-file checks;
#   - the package as pkg install builds it with mkoctfile's own flags, with
#     CXXFLAGS="-O0 -g" and with LTO, each installed and checked
#     (package_test.sh), and build_mex's MEX files (matlab_recipe.sh).
# GoogleTest is the machine's own. OpenBLAS is told the emulated processor:
# a machine may set OPENBLAS_CORETYPE to its own, whose kernels would then
# die under the emulator inside Octave's own code.
NO_AVX2_BUILD ?= build-no-avx2
NO_AVX2_PACKAGES := cmake make g++ qemu-user libgtest-dev octave $(OCTAVE_DEV)
NO_AVX_RUN := env OPENBLAS_CORETYPE=Nehalem qemu-x86_64 -cpu Nehalem
NO_AVX2_TOOLCHAIN := -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchains/x86_64-no-avx2.cmake \
                     -DBLEND_GTEST_FROM_SOURCE=OFF
LTO_FLAGS := -flto=auto -ffat-lto-objects
NO_AVX2_QUICK_TARGETS := colblend vecblend colblend_test vecblend_test kernel_sets_test \
                         golden_results_test lanes_test uniform_method_test search_method_test \
                         search_plan_test group_schedule_test block_schedule_test \
                         evex_probe_1 evex_probe_2
NO_AVX2_QUICK_TESTS := ^(Paths/|ColblendGateway|VecblendGateway|BlendColumns|BlendVector|KernelSets|Golden|Lanes|Locators|GroupSchedule|BlockSchedule|SearchPlan|ModuleFiles|KernelCode[.]NoFused)

# $(call no_avx2_cmake,<folder>,<cmake options>,<quick: 1 or empty>)
define no_avx2_cmake
	cmake -S . -B $(1) $(NO_AVX2_TOOLCHAIN) $(2) $(CMAKE_FLAGS)
	cmake --build $(1) -j $(JOBS) $(if $(3),--target $(NO_AVX2_QUICK_TARGETS))
	cd $(1) && BLEND_EXPECTED_PATH=SSE2 BLEND_EXPECTED_FEATURES= ctest --output-on-failure -j $(JOBS) \
	  $(if $(3),-R '$(NO_AVX2_QUICK_TESTS)')
endef

.PHONY: deps-no-avx2 test-no-avx2

deps-no-avx2:
	$(call install_deps,$(NO_AVX2_PACKAGES),$(DEPS_FOR))

test-no-avx2: deps-no-avx2
	@[ "$$(uname -m)" = x86_64 ] || { echo "test-no-avx2 runs on x86-64 only"; exit 1; }
	$(call no_avx2_cmake,$(NO_AVX2_BUILD),,)
	@echo "== the kernel-set, lanes and golden suites as a processor with AVX but not AVX2"
	for t in kernel_sets_test lanes_test golden_results_test; do \
	  BLEND_EXPECTED_PATH=SSE2 BLEND_EXPECTED_FEATURES= qemu-x86_64 -cpu SandyBridge $(NO_AVX2_BUILD)/tests/$$t --gtest_brief=1 || exit 1; \
	done
	@echo "== the same as a processor with AVX2 but not AVX-512 (Haswell)"
	for t in kernel_sets_test lanes_test golden_results_test; do \
	  BLEND_EXPECTED_PATH=AVX2 BLEND_EXPECTED_FEATURES=avx2 qemu-x86_64 -cpu Haswell $(NO_AVX2_BUILD)/tests/$$t --gtest_brief=1 || exit 1; \
	done
	@echo "== the kernel-set suite on this processor: [$(NATIVE_FEATURES)], $(NATIVE_PATH)"
	BLEND_EXPECTED_PATH=$(NATIVE_PATH) BLEND_EXPECTED_FEATURES="$(NATIVE_FEATURES)" $(NO_AVX2_BUILD)/tests/kernel_sets_test --gtest_brief=1
	$(call no_avx2_cmake,$(NO_AVX2_BUILD)-debug,-DCMAKE_BUILD_TYPE=Debug,$(NO_AVX2_QUICK))
	$(call no_avx2_cmake,$(NO_AVX2_BUILD)-lto,-DCMAKE_CXX_FLAGS="$(LTO_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS=-flto=auto -DCMAKE_SHARED_LINKER_FLAGS=-flto=auto -DCMAKE_MODULE_LINKER_FLAGS=-flto=auto,$(NO_AVX2_QUICK))
	@echo "== the package as pkg install builds it, with mkoctfile's flags"
	BLEND_NO_AVX2_RUN="$(NO_AVX_RUN)" sh octave/tests/package_test.sh octave-cli
	@echo "== the package built with CXXFLAGS=\"-O0 -g\""
	CXXFLAGS="-O0 -g" BLEND_NO_AVX2_RUN="$(NO_AVX_RUN)" sh octave/tests/package_test.sh octave-cli
	@echo "== the package built with LTO"
	CXXFLAGS="$$(mkoctfile -p CXXFLAGS) $(LTO_FLAGS)" LDFLAGS="$$(mkoctfile -p LDFLAGS) -flto=auto" \
	  BLEND_NO_AVX2_RUN="$(NO_AVX_RUN)" sh octave/tests/package_test.sh octave-cli
	@echo "== build_mex's MEX files"
	BLEND_NO_AVX2_RUN="$(NO_AVX_RUN)" sh octave/tests/matlab_recipe.sh octave-cli

# Every build folder that a target here makes.
clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(ARM64_BUILD) $(PORTABLE_BUILD) \
	  $(WINDOWS_BUILD) $(NO_AVX2_BUILD) $(NO_AVX2_BUILD)-debug $(NO_AVX2_BUILD)-lto $(CROSS_ARCHES:%=build-%)

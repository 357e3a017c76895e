# Fretlore: `make run` sets up, builds and starts the window; `make test` sets up, builds and tests.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= 2
# `make sanitize` builds with AddressSanitizer and UndefinedBehaviorSanitizer into a folder of its own
# and runs the whole suite there; the first error ends the run. Line tables (-g1) are all the reports
# need, and they halve the time to compile the tests.
SANITIZE_DIR ?= build-sanitize
SANITIZE_FLAGS = -O1 -g1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
GENERATOR = $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
SANITIZE_TARGETS = fretlore $(patsubst tests/%/,test_%,$(wildcard tests/*/))
LAUNCHER = $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
# Paths relative to the checkout, so that another clone (CI's fresh one) finds what this one compiled.
export CCACHE_BASEDIR ?= $(CURDIR)
# ccache takes a file compiled with a precompiled header only when told that the header's defines and
# time macros need no check of their own; without this every such file (most of the window's and all
# of the tests') is compiled afresh, cache or not. And with debug information it keys each file by
# the folder it was compiled in unless told not to, so that no other clone ever hit: the price is
# that a hit's debug information names the folder of the clone that compiled it first.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_NOHASHDIR ?= 1

.PHONY: all setup configure build run test bench clean sanitize deb

all: build

setup:
	@bash scripts/setup-deps

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(LAUNCHER) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@$(BUILD_DIR)/fretlore

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

sanitize: setup
	@[ -f $(SANITIZE_DIR)/CMakeCache.txt ] || cmake -S . -B $(SANITIZE_DIR) $(GENERATOR) $(LAUNCHER) \
		-DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="$(SANITIZE_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS_SANITIZE="-fsanitize=address,undefined" > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j$(JOBS) --target $(SANITIZE_TARGETS)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The Debian package, in build-deb/; the packaging tools are installed first when missing.
deb:
	@bash scripts/setup-deps --packaging
	@bash scripts/build-deb

bench: build
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

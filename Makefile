# The two commands of the README: `make run` and `make test`. Each installs what is
# missing, configures and builds first.
PREFIX ?= /usr/local
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all build run test unit-tests check-sanitize check-valgrind lint fuzz fuzz-build \
        install bench clean deps deps-test deps-bench

all: build

deps:
	@scripts/install-deps build

deps-test:
	@scripts/install-deps test

deps-bench:
	@scripts/install-deps bench

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/scriblet examples/CUSTOMER.DBF

# Every test: the suite, the suite again under the sanitizers, the whole program on
# the scripted backend under valgrind, the static checks, and each fuzz target.
test: deps-test unit-tests check-sanitize check-valgrind lint fuzz

unit-tests:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DSCRIBLET_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSCRIBLET_SANITIZE=ON -DSCRIBLET_WERROR=ON
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^terminal\.'

check-valgrind: unit-tests
	valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	  $(BUILD)/driver_tests --gtest_brief=1

lint: unit-tests
	scripts/lint $(BUILD)

fuzz-build:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSCRIBLET_FUZZ=ON -DSCRIBLET_TESTS=OFF
	cmake --build build-fuzz -j $(JOBS)

# `make fuzz FUZZ_SECONDS=600` fuzzes for longer; the corpora grow in fuzz-out/.
fuzz: fuzz-build
	scripts/fuzz build-fuzz $(FUZZ_SECONDS)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

bench: deps-bench build
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz

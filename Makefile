# The commands of the README. `make run` and `make package` install what is missing,
# configure and build first; the test targets install what the tests need as well.
# Every target configures again on every call, with every option it depends on, so a
# configure that failed is run again and no option of one target stays for another.
PREFIX ?= /usr/local
BUILD ?= build
TEST_BUILD ?= build-test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# The build's own makes under cmake --build say nothing of the folders they enter.
MAKEFLAGS += --no-print-directory

# The two programs only, without warnings as errors: a newer compiler's new warning
# must not stop a user's build.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DSCRIBLET_WERROR=OFF \
  -DSCRIBLET_SANITIZE=OFF -DSCRIBLET_FUZZ=OFF $(CMAKE_FLAGS)
BUILD_PROGRAMS = cmake --build $(BUILD) -j $(JOBS) --target scriblet scriblet-gen
# The tests, in a folder of their own, with warnings as errors.
CONFIGURE_TESTS = cmake -S . -B $(TEST_BUILD) -DSCRIBLET_TESTS=ON -DSCRIBLET_WERROR=ON \
  -DSCRIBLET_SANITIZE=OFF -DSCRIBLET_FUZZ=OFF $(CMAKE_FLAGS)
# Where `make install` keeps its list for `make uninstall`: the files it installed,
# with DESTDIR in front, and the folders it made.
INSTALLED = $(BUILD)/installed_files.txt

.PHONY: all build run test check unit-tests build-tests check-sanitize check-valgrind lint \
        fuzz fuzz-build install uninstall package bench clean deps deps-test deps-bench \
        deps-package

all: build

deps:
	@scripts/install-deps build

deps-test:
	@scripts/install-deps test

deps-bench:
	@scripts/install-deps bench

deps-package:
	@scripts/install-deps package

build: deps
	$(CONFIGURE)
	$(BUILD_PROGRAMS)

run: build
	$(BUILD)/scriblet examples/CUSTOMER.DBF

# Every test: the suite, the suite again under the sanitizers, the whole program on
# the scripted backend under valgrind, the static checks, and each fuzz target.
test: deps-test unit-tests check-sanitize check-valgrind lint fuzz

build-tests: deps-test
	$(CONFIGURE_TESTS)
	cmake --build $(TEST_BUILD) -j $(JOBS)

unit-tests: build-tests
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The edit-compile-test loop: the suite without the terminal tests under tmux and the
# benchmarks' smoke run.
check: build-tests
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^(terminal|bench)\.'

# The benchmarks' smoke run counts instructions under callgrind, which cannot run a
# sanitized program; the release build runs it.
check-sanitize: deps-test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSCRIBLET_TESTS=ON \
	  -DSCRIBLET_SANITIZE=ON -DSCRIBLET_WERROR=ON -DSCRIBLET_FUZZ=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^(terminal|bench)\.'

check-valgrind: build-tests
	valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	  $(TEST_BUILD)/driver_tests --gtest_brief=1

lint: build-tests
	scripts/lint $(TEST_BUILD)

fuzz-build: deps-test
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSCRIBLET_FUZZ=ON -DSCRIBLET_TESTS=OFF -DSCRIBLET_SANITIZE=OFF -DSCRIBLET_WERROR=OFF
	cmake --build build-fuzz -j $(JOBS)

# `make fuzz FUZZ_SECONDS=600` fuzzes for longer; the corpora grow in fuzz-out/.
fuzz: fuzz-build
	scripts/fuzz build-fuzz $(FUZZ_SECONDS)

# No package is installed here (it may run through sudo): a missing one is named.
install:
	@scripts/install-deps --check build
	$(CONFIGURE)
	$(BUILD_PROGRAMS)
	DESTDIR="$(DESTDIR)" scripts/install $(BUILD) $(PREFIX) $(INSTALLED)

# What the last `make install` put in place, by its list, and the folders it made
# that are left empty.
uninstall:
	@scripts/uninstall $(INSTALLED)

# scriblet_<version>_<arch>.deb in the project's folder.
package: deps-package build
	cd $(BUILD) && cpack -G DEB
	mv $(BUILD)/scriblet_*.deb .
	@ls scriblet_*.deb

bench: deps-bench build
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-sanitize build-fuzz

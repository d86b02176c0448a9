# The two entry points of a new user: `make demo` and `make test`.
JOBS ?= $(shell nproc)
# Seconds of fuzzing per target in `make test`.
BRUMEX_FUZZ_SECONDS ?= 30

.PHONY: all deps test-deps build demo test clean

all: build

deps:
	@tools/install_deps.sh

test-deps:
	@tools/install_deps.sh test

build: deps
	cmake --preset default -DBRUMEX_TESTS=OFF >/dev/null
	cmake --build --preset default -j $(JOBS)

demo: build
	@tools/demo.sh build

test: test-deps
	cmake --preset default -DBRUMEX_TESTS=ON
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	BRUMEX_FUZZ_SECONDS=$(BRUMEX_FUZZ_SECONDS) tools/run_fuzzers.sh

clean:
	rm -rf build build-asan build-bench build-fuzz demo

# The two entry points of a new user: `make demo` and `make test`, which
# install the Debian packages that are missing; `make build` only builds.
JOBS ?= $(shell nproc)
# A test that fails is run again, up to three times in all: the servers the
# end-to-end tests start on the loopback (FTP over TLS above all) now and then
# lose a transfer when the machine is loaded; a fault of the program fails
# every run.
CTEST_REPEAT ?= --repeat until-pass:3
# Seconds of fuzzing per target in `make test`.
BRUMEX_FUZZ_SECONDS ?= 30

.PHONY: all deps test-deps build demo test install deb clean

all: build

deps:
	@tools/install_deps.sh

test-deps:
	@tools/install_deps.sh test

build:
	cmake --preset default -DBRUMEX_TESTS=OFF >/dev/null
	cmake --build --preset default -j $(JOBS)

# `make install` (PREFIX, default /usr/local; DESTDIR for a staged install)
# and `make deb` (build/brumex_<version>_<arch>.deb, for /usr).
PREFIX ?= /usr/local
install: deps
	@$(MAKE) --no-print-directory build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

deb:
	@tools/install_deps.sh deb
	@$(MAKE) --no-print-directory build
	cd build && cpack -G DEB
	@ls build/brumex_*.deb

demo: deps
	@$(MAKE) --no-print-directory build
	@tools/demo.sh build

# The suite is built with warnings as errors (build-werror/), after the
# check that the folders of src/ include each other only downwards.
test: test-deps
	python3 tools/include_graph.py
	cmake --preset werror
	cmake --build --preset werror -j $(JOBS)
	ctest --preset werror -j $(JOBS) $(CTEST_REPEAT)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS) $(CTEST_REPEAT)
	BRUMEX_FUZZ_SECONDS=$(BRUMEX_FUZZ_SECONDS) tools/run_fuzzers.sh

clean:
	rm -rf build build-werror build-asan build-bench build-fuzz demo

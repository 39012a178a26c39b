# The two commands a new machine needs: `make play` and `make test`.
PRESET ?= dev
# Extra options for the game, e.g. PLAY_ARGS="--scene Selection" (see `cakery --help`).
PLAY_ARGS ?=

.PHONY: play test build deps bench asan tsan libcxx fuzz package clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

play: build
	./build/$(PRESET)/cakery $(PLAY_ARGS)

test: build
	ctest --preset $(PRESET)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The code where threads meet (the dispatcher, fetches, the ad network stand-ins) under the thread sanitizer.
tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# The whole suite built by clang against LLVM's libc++, the standard library of the phone and browser toolchains.
libcxx:
	@$(MAKE) --no-print-directory test PRESET=libcxx

# Each fuzz target for FUZZ_SECONDS (new finds are kept in build/fuzz/corpus/<target>, the seeds stay untouched).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = scene config remote input
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  echo "=== fuzz $$t for $(FUZZ_SECONDS) s" && \
	  ./build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=262144 -rss_limit_mb=2048 \
	    build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	./build/release/bench/cakery_bench

# The release build's Debian package into build/, then checked by playing its first cake from a scratch root.
package:
	@$(MAKE) --no-print-directory build PRESET=release
	@cd build/release && cpack -G DEB -D CPACK_OUTPUT_FILE_PREFIX=$(CURDIR)/build
	@scripts/check-package build/cakery_$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)_$$(dpkg --print-architecture).deb

clean:
	rm -rf build

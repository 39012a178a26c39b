# The two commands a new machine needs: `make play` and `make test`.
PRESET ?= dev
# Extra options for the game, e.g. PLAY_ARGS="--scene Selection" (see `cakery --help`).
PLAY_ARGS ?=

.PHONY: play test build deps bench asan tsan clean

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

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	./build/release/bench/cakery_bench

clean:
	rm -rf build

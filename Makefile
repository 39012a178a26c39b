# The two commands a new machine needs: `make play` and `make test`.
PRESET ?= dev
# Extra options for the game, e.g. PLAY_ARGS="--scene Selection" (see `cakery --help`).
PLAY_ARGS ?=

.PHONY: play test build deps bench asan tsan libcxx fuzz package clean web serve-web test-web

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

# The game in the browser: Debian's emscripten and the libraries built from Debian's sources (cached in
# build/web-deps), then the site folder build/web (page, script, wasm and the game's files).
WEB_PORT ?= 8931
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: build
	@scripts/install-web-deps
	@$(WEB_ENV) web/build-deps build/web-deps
	@[ -f build/web-build/build.ninja ] || $(WEB_ENV) emcmake cmake -S . -B build/web-build -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DCAKERY_PCH=OFF -DBUILD_TESTING=OFF >/dev/null
	@$(WEB_ENV) cmake --build build/web-build
	@web/make-site build/web-build build/web

# Serves build/web on 127.0.0.1 with the cross-origin isolation the game's threads need.
serve-web:
	python3 web/serve.py build/web $(WEB_PORT)

# Plays the first cake with the bot in headless Chromium and compares its trace with the desktop's.
test-web: web
	@scripts/install-web-deps --test
	@web/test/run build/web

clean:
	rm -rf build

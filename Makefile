# Ragyard: `make run` plays the game, `make test` builds and runs every test.
PACKAGES := g++ cmake make pkg-config libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
            libsqlite3-dev googletest libgtest-dev libbenchmark-dev fonts-dejavu-core \
            nlohmann-json3-dev libstb-dev ccache libwebp-dev liblz4-dev python3
JOBS ?= $(shell nproc)
PRESET ?= release
ARGS ?=
# No "Entering directory" lines from this make or from the build tool's own makes.
MAKEFLAGS += --no-print-directory
export MAKEFLAGS

# The browser build: emscripten, the libraries built from Debian's sources, and the test's
# browser. dpkg-dev unpacks source packages; tcl writes SQLite's single-file source.
WEB_PACKAGES := emscripten dpkg-dev tcl fonts-dejavu-core nlohmann-json3-dev libstb-dev \
                fonttools brotli python3
# The page's server: nginx sends the build's own .br and .gz copies.
WEB_SERVE_PACKAGES := nginx-light libnginx-mod-http-brotli-static
WEB_TEST_PACKAGES := chromium $(WEB_SERVE_PACKAGES)
# `make tidy`'s checker.
TIDY_PACKAGES := clang-tidy
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8000

.PHONY: deps configure build run test asan-test bench format tidy clean web web-serve web-test

deps:
	@bash tools/install-deps.sh $(PACKAGES)

configure: deps
	@cmake --preset $(PRESET) -DRAGYARD_WERROR=$(if $(CI),ON,OFF) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Builds only the game, quietly (the build's output shows only when it fails), then plays
# (PRESET=asan: in a window under the sanitizers, with the system-library leak suppressions).
run: configure
	@test -x build/$(PRESET)/app/ragyard || echo "Building Ragyard (the first time takes a few minutes)..."
	@cmake --build --preset $(PRESET) -j $(JOBS) --target ragyard >build/$(PRESET)/run-build.log 2>&1 || \
	  { cat build/$(PRESET)/run-build.log; exit 1; }
	@$(if $(filter asan,$(PRESET)),bash tools/lsan/run.sh )./build/$(PRESET)/app/ragyard $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

asan-test: deps
	@cmake --preset asan -DRAGYARD_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

bench: build
	./build/$(PRESET)/bench/ragyard_bench --benchmark_min_time=0.2

# clang-tidy over the engine, game, content and app sources (.clang-tidy); fails on any finding.
tidy: configure
	@bash tools/install-deps.sh $(TIDY_PACKAGES)
	@bash tools/tidy.sh build/$(PRESET) $(JOBS)

format:
	@find engine bodies props sandbox level progress content app tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# build/web/: index.html, its wasm and the preloaded font, named by their content, with a
# manifest, icons, a service worker and gzip and brotli copies of each (tools/web-package.py).
# The libraries are built once into a cache folder outside the build (tools/web-deps-dir.sh,
# a few minutes) and reused.
web:
	@bash tools/install-deps.sh $(WEB_PACKAGES)
	@deps=$$(bash tools/web-deps-dir.sh) && JOBS=$(JOBS) bash tools/web-deps.sh "$$deps" && \
	  mkdir -p build/web-build && \
	  { NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release \
	  -DRAGYARD_WEB_DEPS="$$deps/prefix" -DRAGYARD_WEB_OUT=$(CURDIR)/build/web-build/page \
	  -DRAGYARD_WERROR=OFF >build/web-build/configure-game.log 2>&1 || \
	  { cat build/web-build/configure-game.log; exit 1; }; }
	@NODE_PATH=/usr/share/nodejs cmake --build build/web-build -j $(JOBS) --target ragyard
	@python3 tools/web-package.py build/web-build/page web build/web
	@echo "web: build/web/index.html ($$(du -kc build/web/*.br | tail -1 | cut -f1) KB with brotli," \
	  "$$(du -kc $$(ls build/web/* | grep -v '\.br$$\|\.gz$$') | tail -1 | cut -f1) KB plain)"

# Serves the page with nginx; WEB_HOST=0.0.0.0 lets a phone on the same network open it.
web-serve:
	@bash tools/install-deps.sh $(WEB_SERVE_PACKAGES)
	@echo "Ragyard at http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl-C stops)"
	@bash tools/web-serve.sh build/web $(WEB_HOST) $(WEB_PORT)

# Plays the page in headless Chromium: Play, a ragdoll dragged in and thrown, a reload.
web-test: web
	@bash tools/install-deps.sh $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || bash tools/install-deps.sh npm
	@mkdir -p build/web-test
	@cp web/test/package.json web/test/package-lock.json build/web-test/
	@cd build/web-test && { cmp -s package-lock.json node_modules/.installed-lock 2>/dev/null || \
	  { npm ci --no-audit --no-fund --loglevel=error >/dev/null && \
	    cp package-lock.json node_modules/.installed-lock; }; }
	@NODE_PATH=$(CURDIR)/build/web-test/node_modules node web/test/web_test.js build/web build/web-test

clean:
	rm -rf build

# Random-input soak of every registered scene: `make soak SOAK_SECONDS=60`; a failure prints
# its seed and scene, and `make soak SEED=... SCENE=...` plays its kept replay again.
SOAK_SECONDS ?= 60
SOAK_JOBS ?= 2
SEED ?=
SCENE ?=
SOAK_GAME ?= build/$(PRESET)/app/ragyard
.PHONY: soak fuzz
soak: build
	@bash tools/install-deps.sh python3
	@LSAN_OPTIONS="suppressions=$(CURDIR)/tools/lsan/system.supp$${LSAN_OPTIONS:+:$$LSAN_OPTIONS}" \
	  python3 tools/monkey/monkey.py --game $(SOAK_GAME) --seconds $(SOAK_SECONDS) \
	  --jobs $(SOAK_JOBS) --out build/soak $(if $(SEED),--seed $(SEED)) $(if $(SCENE),--scene $(SCENE))

# libFuzzer targets (the replay and command-line parsers, the store's open, the saved-scene
# reader), in build/fuzz with clang.
FUZZ_SECONDS ?= 30
fuzz: deps
	@bash tools/install-deps.sh clang libclang-rt-dev
	@cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DRAGYARD_SANITIZE=ON -DRAGYARD_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_all >build/fuzz/build.log 2>&1 \
	  || (cat build/fuzz/build.log; exit 1)
	@bash tools/fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# Ragyard: `make run` plays the game, `make test` builds and runs every test.
PACKAGES := g++ cmake make pkg-config libbox2d-dev libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
            libsqlite3-dev googletest libgtest-dev libbenchmark-dev fonts-dejavu-core \
            nlohmann-json3-dev libstb-dev
JOBS ?= $(shell nproc)
PRESET ?= release
ARGS ?=
# No "Entering directory" lines from this make or from the build tool's own makes.
MAKEFLAGS += --no-print-directory
export MAKEFLAGS

.PHONY: deps configure build run test asan-test bench format clean

deps:
	@bash tools/install-deps.sh $(PACKAGES)

configure: deps
	@cmake --preset $(PRESET) -DRAGYARD_WERROR=$(if $(CI),ON,OFF) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Builds only the game, quietly (the build's output shows only when it fails), then plays.
run: configure
	@test -x build/$(PRESET)/app/ragyard || echo "Building Ragyard (the first time takes a few minutes)..."
	@cmake --build --preset $(PRESET) -j $(JOBS) --target ragyard >build/$(PRESET)/run-build.log 2>&1 || \
	  { cat build/$(PRESET)/run-build.log; exit 1; }
	@./build/$(PRESET)/app/ragyard $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

asan-test: deps
	@cmake --preset asan -DRAGYARD_WERROR=$(if $(CI),ON,OFF) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j $(JOBS)

bench: build
	./build/$(PRESET)/bench/ragyard_bench --benchmark_min_time=0.2

format:
	@find engine bodies props sandbox level progress content app tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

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
	@python3 tools/monkey/monkey.py --game $(SOAK_GAME) --seconds $(SOAK_SECONDS) \
	  --jobs $(SOAK_JOBS) --out build/soak $(if $(SEED),--seed $(SEED)) $(if $(SCENE),--scene $(SCENE))

# libFuzzer targets for the replay and command-line parsers, in build/fuzz with clang.
FUZZ_SECONDS ?= 30
fuzz: deps
	@bash tools/install-deps.sh clang libclang-rt-dev
	@cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DRAGYARD_SANITIZE=ON -DRAGYARD_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_replay fuzz_cmdline >build/fuzz/build.log 2>&1 \
	  || (cat build/fuzz/build.log; exit 1)
	@bash tools/fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# Front door. `make run` and `make test` work on a fresh Debian 12 machine: both install what is
# missing (scripts/bootstrap), configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
GAME_ARGS ?=

FUZZ_SECONDS ?= 600

.PHONY: bootstrap build run test bench fuzz format format-content lint clean

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Windowed where a display is available, otherwise a headless demo run; a backend on loopback
# with the demo seed runs beside it.
run: build
	@scripts/run-game $(BUILD) $(GAME_ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: bootstrap
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_TESTS=OFF
	cmake --build $(BUILD)-bench -j $(JOBS) --target engine_bench
	$(BUILD)-bench/bin/engine_bench

# Every libFuzzer harness of tests/fuzz for FUZZ_SECONDS each, two at a time, in the Clang
# sanitizer build CI uses; a crash's input is kept in $(BUILD)-asan/fuzz-crashes/.
fuzz: bootstrap
	cmake -S . -B $(BUILD)-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	    -DQUILLON_SANITIZE=ON -DQUILLON_BENCH=OFF -DQUILLON_FUZZ=ON
	cmake --build $(BUILD)-asan -j $(JOBS) --target game fuzzers
	tests/fuzz/run-fuzzers.sh $(BUILD)-asan $(FUZZ_SECONDS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Rewrites every content JSON file compactly (vectors and colours on one line); idempotent.
format-content: bootstrap
	scripts/format-content

# clang-tidy with the repository's .clang-tidy over every source.
lint: bootstrap
	@scripts/lint

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-asan build-lint

# Two entry points: `make play` plays the whole game, `make test` runs every test.
# Both install what is missing and build first.
# `make soak` plays the game for HOURS of simulated time under faults (SEED: a run again;
# without one, a fresh seed, printed).

BUILD ?= build
JOBS  ?= $(shell nproc)
# More cmake options, for every build below: make fuzz CMAKE_FLAGS=-DDUSKROAD_FUZZ_SECONDS=10
CMAKE_FLAGS ?=
HOURS ?= 24
SEED  ?=

.PHONY: play test build deps bench bench-build sanitize tsan fuzz soak clean

play: build
	$(BUILD)/duskroad play

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

bench: bench-build
	for b in build-bench/bench_*; do $$b; done

bench-build: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSKROAD_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)

soak: build
	$(BUILD)/duskroad-soak --hours $(HOURS) $(if $(SEED),--seed $(SEED))

# clang where it is installed, else g++: both have both sanitizers.
SANITIZE_CXX ?= $(shell command -v clang++ || command -v g++)

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DDUSKROAD_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# Every test under ThreadSanitizer, where the second ad network's thread meets the main thread;
# the first report fails its test.
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) -DDUSKROAD_TSAN=ON $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 $(TSAN_OPTIONS)" ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DDUSKROAD_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -R '^fuzz_'

clean:
	rm -rf $(BUILD) build-bench build-asan build-tsan build-fuzz

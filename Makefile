# The two everyday commands. Both install what is missing, configure, build, then play or test.
PRESET ?= release
TEST_PRESET ?= ci
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps build bench sim format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

# The window, with a local room service for the online room when none is running.
play: build
	@bash scripts/play.sh ./build/$(PRESET)

test: deps
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET) -j $(JOBS)
	ctest --preset $(TEST_PRESET) -j $(JOBS)

# Benchmarks are measurements, not tests: run them by hand and read the numbers.
bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/tests/bench/purrloft-bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build

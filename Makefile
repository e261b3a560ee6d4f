# Thin wrapper around CMake. `make run` and `make test` install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-place test-tsan test-asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/tessaro

# Said before the build, which takes long, rather than by the tests after it.
test-place:
	@bash scripts/test-place.sh $(BUILD_DIR)

test: test-place build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-tsan:
	@$(MAKE) test BUILD_DIR=build-tsan CMAKE_FLAGS="-DTESSARO_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug"

test-asan:
	@$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DTESSARO_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug"

bench: deps
	@bash bench/run.sh

clean:
	@rm -rf $(BUILD_DIR)

# The two commands: `make run` starts the editor, `make test` runs every test.
BUILD      := build
BUILD_SAN  := build-sanitize
JOBS       := $(shell nproc)

.PHONY: run test deps build build-sanitize bench format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPIXOLITH_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS) --target unit_tests

run: build
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: no X display (DISPLAY is not set); Pixolith needs an X11 desktop." >&2; \
	  exit 1; \
	fi
	@cd $(BUILD) && ./Pixolith

test: build build-sanitize
	@cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/benchmarks

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	@rm -rf $(BUILD) $(BUILD_SAN)

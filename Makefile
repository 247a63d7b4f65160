# The two commands: `make run` starts the editor, `make test` runs every test.
BUILD      := build
BUILD_SAN  := build-sanitize
BUILD_TSAN := build-thread
BUILD_FUZZ := build-fuzz
FUZZ_TIME  := 60
JOBS       := $(shell nproc)

.PHONY: run test deps build build-sanitize build-thread fuzz bench quality format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-sanitize: deps
	@cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPIXOLITH_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS) --target unit_tests

# The unit tests under ThreadSanitizer: the dispatcher's tick and the keys on two threads.
build-thread: deps
	@cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=Debug -DPIXOLITH_TSAN=ON >/dev/null
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target unit_tests

run: build
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: no X display (DISPLAY is not set); Pixolith needs an X11 desktop." >&2; \
	  exit 1; \
	fi
	@cd $(BUILD) && ./Pixolith

test: build build-sanitize build-thread
	@cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)
	@TSAN_OPTIONS=halt_on_error=1 $(BUILD_TSAN)/tests/unit_tests --gtest_brief=1
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz FUZZ_TIME=5

# The file decoders, every writer's round trip and the configuration reader under libFuzzer, in a clang build of their own, each for
# $(FUZZ_TIME) seconds (60 by default, 5 in `make test`) from the editor's own files and the inputs of
# faults found before (tests/fuzz/regressions/; the image decoders alone share the image import's); a fault
# leaves its input in $(BUILD_FUZZ)/ and shows the end of the fuzzer's log. The PNG library leaks on some
# broken files, so the image targets do not look for leaks.
fuzz: deps
	@cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIXOLITH_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_pxb fuzz_prg fuzz_palette fuzz_image fuzz_imagefile fuzz_bitmapfiles fuzz_multicolour fuzz_config fuzz_recovery fuzz_roundtrip fuzz_seeds
	@$(BUILD_FUZZ)/tests/fuzz/fuzz_seeds $(BUILD_FUZZ)/corpus
	@for t in pxb prg palette image imagefile bitmapfiles multicolour config recovery roundtrip; do \
	  log=$(BUILD_FUZZ)/fuzz_$$t.log; \
	  leaks=1; case $$t in image*) leaks=0;; esac; \
	  if ASAN_OPTIONS=detect_leaks=$$leaks $(BUILD_FUZZ)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_TIME) -max_len=70000 -use_value_profile=1 \
	       -detect_leaks=$$leaks -artifact_prefix=$(BUILD_FUZZ)/ $(BUILD_FUZZ)/corpus/$$t $$(ls -d tests/fuzz/regressions/$${t%file} 2>/dev/null) \
	       >$$log 2>&1; then \
	    echo "fuzz_$$t: $$(grep -o 'Done [0-9]* runs' $$log), no fault"; \
	  else \
	    tail -n 40 $$log; exit 1; \
	  fi; \
	done

bench: build
	@$(BUILD)/bench/benchmarks

# The conversion quality report: ImageMagick's rose, wizard and logo converted by the editor's import and by
# the best pair, plain and dithered; each one's mean colour difference from its source, plain and blurred,
# and whether the targets are met. The rose's conversions side by side go to docs/conversion.png.
quality: build
	@$(BUILD)/bench/quality docs/conversion.png

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	@rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_TSAN) $(BUILD_FUZZ)

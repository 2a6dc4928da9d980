# Two entry points for a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
TSAN_BUILD := build-tsan
# The tests of the code that runs threads: the cipher worker, background
# flushes, deletes side by side, and the passes that use them.
TSAN_SUITES := engine platform passes
FUZZ_SECONDS ?= 60

.PHONY: run test deps build build-asan build-tsan build-fuzz fuzz

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOLVENA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVENA_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_SUITES:%=%_tests)

# Only the fuzz target and the libraries it links, instrumented by clang.
build-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVENA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target definition_file_fuzz

# A bounded run over arbitrary definition files, from the seeds; the corpus it
# grows stays in the build directory for the next run.
FUZZ_RUN = mkdir -p $(FUZZ_BUILD)/corpus && \
	$(FUZZ_BUILD)/tests/fuzz/definition_file_fuzz $(FUZZ_BUILD)/corpus tests/fuzz/seeds \
	-max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1

fuzz: build-fuzz
	$(FUZZ_RUN)

run: build
	@echo "Kolvena is built in $(BUILD)/. The main program is not part of this build yet."

# The tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# threaded suites under ThreadSanitizer, the fuzz run, then the plain build's
# tests, so that the run ends with ctest's summary line.
test: build build-asan build-tsan build-fuzz
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	for suite in $(TSAN_SUITES); do \
		TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/$$suite/$${suite}_tests || exit 1; \
	done
	$(FUZZ_RUN)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

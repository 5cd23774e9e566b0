# Two entry points, each doing all set-up on a fresh Debian machine:
#   make demo  - runs the main job (optimised build)
#   make test  - builds with ASan/UBSan and runs every test
# and for checks beside them:
#   make clang-syntax - clang's -fsyntax-only over src/ and fuzz/ (skipped without clang)
#   make fuzz         - builds the libFuzzer fuzzers of the decoders (clang, ASan, UBSan) in
#                       build/fuzz/fuzz/fuzz_<name>; scripts/fuzz.sh runs them
JOBS ?= $(shell nproc)
TEST_DIR := build/test
REL_DIR := build/release
FUZZ_DIR := build/fuzz
# Each allocation keeps the 5 innermost frames of where it was made and freed (for a report's
# "allocated by"/"freed by"; the faulting access keeps its whole stack): the default of 30
# costs about an eighth of the tests' time and finds nothing more.
TEST_ASAN_OPTIONS := detect_leaks=1:malloc_context_size=5

.PHONY: all deps deps-fuzz demo test bench clang-syntax fuzz clean

all: test

deps:
	@bash scripts/install-deps.sh

$(TEST_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=ON

deps-fuzz: deps
	@bash scripts/install-deps.sh --fuzz

$(FUZZ_DIR)/CMakeCache.txt: | deps-fuzz
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_FUZZ=ON

$(REL_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(REL_DIR) -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_BENCH=ON

test: deps $(TEST_DIR)/CMakeCache.txt
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=$(TEST_ASAN_OPTIONS) UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 300

demo: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS) --target dtm_demo
	$(REL_DIR)/apps/demo/dtm_demo

bench: deps $(REL_DIR)/CMakeCache.txt
	cmake --build $(REL_DIR) -j $(JOBS) --target dtm_bench
	$(REL_DIR)/bench/dtm_bench

clang-syntax: deps
	@bash scripts/clang-syntax.sh $(JOBS)

fuzz: deps-fuzz $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

clean:
	rm -rf build

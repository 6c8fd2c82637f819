# Every target does its own set-up: missing Debian packages are installed,
# the build folder is configured, then built. `make test` and `make run` work
# on a fresh machine.
# One job a core, but no more than the free memory holds at about 1.6 GB a
# sanitized compile: a loaded machine otherwise kills the compiler midway.
JOBS ?= $(shell n=$$(nproc); m=$$(awk '/MemAvailable/ {print int($$2 / 1600000)}' /proc/meminfo); \
          [ "$$m" -ge 1 ] 2>/dev/null || m=1; [ "$$m" -lt "$$n" ] && n=$$m; echo $$n)
TEST_DIR := build/test
RUN_DIR  := build/release
FUZZ_DIR := build/fuzz
RUN_ARGS ?=
FUZZ_SECONDS ?= 20
BENCH_ARGS ?=

.PHONY: test run bench fuzz templates content deps clean

deps:
	@./scripts/install-deps.sh

test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOMELO_SANITIZE=ON -DPOMELO_SHARED_LIBS=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

run: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target pomelo
	@$(RUN_DIR)/app/pomelo $(RUN_ARGS)

bench: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target pomelo_benchmarks
	@./scripts/run-benchmarks.sh $(RUN_DIR) $(BENCH_ARGS)

# libFuzzer targets (clang, own build folder): each runs FUZZ_SECONDS over
# its seed corpus; FUZZERS="catalog replies" runs only those.
fuzz:
	@./scripts/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOMELO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target pomelo_fuzzers
	@./fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZERS)

# Regenerates every committed generated screen template (tools/template_gen)
# and its catalogue line.
templates: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target templates

# Runs every content generator under tools/ in its order
# (tools/make_content.py); a second run changes no byte.
content: deps
	@/usr/bin/python3 tools/make_content.py

clean:
	rm -rf build

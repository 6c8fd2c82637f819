# Every target does its own set-up: missing Debian packages are installed,
# the build folder is configured, then built. `make test` and `make run` work
# on a fresh machine.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR  := build/release
RUN_ARGS ?=

.PHONY: test run bench templates deps clean

deps:
	@./scripts/install-deps.sh

test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPOMELO_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

run: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target pomelo
	@$(RUN_DIR)/app/pomelo $(RUN_ARGS)

bench: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@for b in $(RUN_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

# Regenerates every committed generated screen template (tools/template_gen)
# and its catalogue line.
templates: deps
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS) --target templates

clean:
	rm -rf build

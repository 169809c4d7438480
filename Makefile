# Two commands do everything on a fresh Debian machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
DEPS_STAMP := build/.deps-installed

# Fuzzing: `make fuzz` runs each target FUZZ_SECONDS (a minute by default); `make test` runs
# each for FUZZ_SMOKE_SECONDS after the tests. The fuzz build uses Debian's clang.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_TARGETS := scene_loader preferences script dates
FUZZ_CXX ?= clang++-16
FUZZ_CC ?= clang-16

# The formatter and the linter are the versions tools/install-deps.sh installs, so every
# machine formats and checks alike.
CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-16
RUN_CLANG_TIDY ?= run-clang-tidy-16
FORMATTED_FILES = git ls-files '*.h' '*.cpp'

.PHONY: play demo test bench deps build-release build-dev build-fuzz fuzz format check-format \
	tidy tsan clean

play: build-release
	./build/release/bin/kestrel $(ARGS)

# The engine's show scene: lit models, interface and music, without the game around them.
demo: build-release
	./build/release/bin/kestrel --scene Demo $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

fuzz: build-fuzz
	./tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build-release
	./bench/run-all.sh

deps: $(DEPS_STAMP)

$(DEPS_STAMP): tools/install-deps.sh
	./tools/install-deps.sh
	@mkdir -p build && touch $@

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

build-fuzz: deps
	cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	  -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DKESTREL_FUZZ=ON -DKESTREL_BUILD_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

format: deps
	$(FORMATTED_FILES) | xargs $(CLANG_FORMAT) -i

# Fails, naming each place, when a file is not formatted as `make format` would leave it.
check-format: deps
	$(FORMATTED_FILES) | xargs $(CLANG_FORMAT) --dry-run --Werror

# The checks of .clang-tidy over engine/, game/ and app/, on the dev build's compile commands.
tidy: deps
	cmake --preset dev >/dev/null
	$(RUN_CLANG_TIDY) -clang-tidy-binary $(CLANG_TIDY) -p build/dev -quiet -j $(JOBS) \
	  '^$(CURDIR)/(engine|game|app)/'

# The tests that touch other threads (the song renderer, background scene loads, the HTTP
# service) under the thread sanitizer; only their test programs are built.
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

clean:
	rm -rf build

# Two commands do everything on a fresh Debian machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
DEPS_STAMP := build/.deps-installed

.PHONY: play demo test bench deps build-release build-dev format clean

play: build-release
	./build/release/bin/kestrel $(ARGS)

# The engine's show scene: lit models, interface and music, without the game around them.
demo: build-release
	./build/release/bin/kestrel --scene Demo $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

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

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

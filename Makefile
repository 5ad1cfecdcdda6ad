# The two commands of the README: `make run` and `make test`. Both set the machine up first.
SHELL := /bin/bash
# Debian's Emscripten finds its JavaScript tools (acorn) only through this path.
export NODE_PATH := /usr/share/nodejs

.PHONY: setup build run test package clean

setup:
	@bash scripts/setup.sh

# Order matters: the pages load the WebAssembly core, and the desktop host embeds the
# built pages.
build:
	@[ -f build/wasm/build.ninja ] || cmake --preset wasm >/dev/null
	@cmake --build build/wasm
	@npm run --silent build:app
	@[ -f build/native/build.ninja ] || cmake --preset native >/dev/null
	@cmake --build build/native

run: setup build
	@bash scripts/run.sh

test: setup build
	@python3 scripts/test/run_all.py

# The Debian package, build/package/tallyhall_<version>_<arch>.deb, from the build above.
package: setup build
	@bash scripts/package.sh

clean:
	rm -rf build

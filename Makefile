# make run  - install what the build needs, build, play
# make test - the same, then every test: first under AddressSanitizer and UBSan, then the normal build
# make lint - the house format and clang-tidy
# make bench - Release build of the benchmarks, printing each figure against its anchor
# make screenshots - the README's pictures, by the headless runner
# make deb - the Debian package, build/deb/starbreak_VERSION-1_ARCH.deb (CPack, cmake/deb.cmake)
# make test-deb - builds it, lints it, installs it, plays a game with it, purges it (needs root)
# make web - the browser build, a static site in BUILD/web/site (docs/web.md)
# make web-serve - that site on 127.0.0.1:$(WEB_PORT)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# CI builds turn warnings into errors.
ifeq ($(CI),true)
CMAKE_FLAGS += -DSTARBREAK_WERROR=ON
endif

.PHONY: all setup setup-deb configure build run test test-sanitize test-release lint bench fuzz deb test-deb \
	screenshots clean web web-serve test-web

all: build

setup:
	@bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)/release -j $(JOBS)

# Only the game and its pack: the test programs build in make test.
run: setup
	cmake -S . -B $(BUILD)/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD)/release -j $(JOBS) --target starbreak
	$(BUILD)/release/starbreak $(ARGS)

test-sanitize: setup
	cmake -S . -B $(BUILD)/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTARBREAK_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	cd $(BUILD)/sanitize && ASAN_OPTIONS=abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

test-release: build
	cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS)

test: test-sanitize test-release

# make lint - clang-format over src, tools, tests and bench; clang-tidy over src
lint: configure
	bash scripts/lint $(BUILD)/release

bench: setup web
	cmake -S . -B $(BUILD)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTARBREAK_BENCH=ON -DSTARBREAK_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)/bench -j $(JOBS)
	bash bench/run $(BUILD)/bench
	node --experimental-websocket bench/web.mjs $(abspath $(BUILD)/web/site) $(abspath $(BUILD)/bench/starbreak)

# make fuzz - libFuzzer runs (clang), FUZZ_SECONDS each: the picture decoder, the pack loader, the
# wave loader with the mixer, the headless script parser, and the demo reader with the replay. New inputs go to BUILD/fuzz/corpus;
# the seeds in tests/fuzz/seeds (real streams from the pack, see tests/fuzz/make_seeds.py) stay put.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = decoder pack_loader wave script demo
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARBREAK_FUZZ=ON -DSTARBREAK_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)/fuzz -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	mkdir -p $(BUILD)/fuzz/findings $(addprefix $(BUILD)/fuzz/corpus/,$(FUZZ_TARGETS))
	set -e; for t in $(FUZZ_TARGETS); do \
		case $$t in decoder) extra="-max_len=20000 -rss_limit_mb=4096";; script) extra="-max_len=12000";; *) extra="";; esac; \
		$(BUILD)/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) $$extra \
			-artifact_prefix=$(BUILD)/fuzz/findings/$$t- $(BUILD)/fuzz/corpus/$$t tests/fuzz/seeds/$$t; \
	done

# The README's pictures, made by the headless runner from tests/scripts/readme.txt.
screenshots: build
	rm -rf $(BUILD)/screenshots-data
	$(BUILD)/release/starbreak --headless --mute --data-dir $(BUILD)/screenshots-data \
		--script tests/scripts/readme.txt --screenshots docs/images

setup-deb:
	@bash scripts/setup deb

# Debian's build flags (hardening on, BIND_NOW too) over a Release build; CMake reads no CPPFLAGS,
# so they join the compiler flags.
deb: setup-deb
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"; \
	cmake -S . -B $(BUILD)/deb/build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTARBREAK_DEB=ON \
		-DSTARBREAK_TESTS=OFF -DCMAKE_C_FLAGS="$$CFLAGS $$CPPFLAGS" \
		-DCMAKE_CXX_FLAGS="$$CXXFLAGS $$CPPFLAGS" -DCMAKE_ASM_FLAGS="$$ASFLAGS" \
		-DCMAKE_EXE_LINKER_FLAGS="$$LDFLAGS" $(CMAKE_FLAGS)
	cmake --build $(BUILD)/deb/build -j $(JOBS)
	rm -f $(BUILD)/deb/starbreak_*.deb
	cd $(BUILD)/deb/build && cpack

test-deb: deb
	bash scripts/test-deb $(BUILD)/deb

# The art tools run natively: the native build draws the pack and the icons the site takes.
# SDL2, SQLite, zlib and libpng for WebAssembly come from scripts/web-deps, built once and cached.
WEB_PORT ?= 8019
export NODE_PATH ?= /usr/share/nodejs
web: configure
	bash scripts/setup web
	cmake --build $(BUILD)/release -j $(JOBS) --target pack
	libdir=$$(JOBS=$(JOBS) bash scripts/web-deps) && mkdir -p $(BUILD)/web && \
	{ [ "$$(cat $(BUILD)/web/deps 2>/dev/null)" = "$$libdir" ] || rm -f $(BUILD)/web/CMakeCache.txt; } && \
	echo "$$libdir" > $(BUILD)/web/deps && PKG_CONFIG_LIBDIR=$$libdir \
		emcmake cmake -S . -B $(BUILD)/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DSTARBREAK_TESTS=OFF -DSTARBREAK_WEB_NATIVE=$(abspath $(BUILD)/release) $(CMAKE_FLAGS)
	cmake --build $(BUILD)/web -j $(JOBS)

# make test-web - the site in headless Chromium over the DevTools protocol (tests/web)
test-web: web
	cmake --build $(BUILD)/release -j $(JOBS) --target starbreak
	STARBREAK_WEB_SITE=$(abspath $(BUILD)/web/site) STARBREAK_NATIVE=$(abspath $(BUILD)/release/starbreak) \
		node --experimental-websocket --test tests/web/web.test.mjs tests/web/page.test.mjs

web-serve: web
	@echo "Starbreak in the browser: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD)/web/site

clean:
	rm -rf $(BUILD)

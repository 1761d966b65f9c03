# The project's entry points. Each one installs what is missing first.
.PHONY: all deps build sanitize-build win32-build web-build web run test bench fuzz fuzz-build fuzz-smoke clean

FUZZ_SECONDS ?= 60
FUZZ_SMOKE_RUNS ?= 200000
# Each has its seed corpus in fuzz/corpus/<target>.
FUZZ_TARGETS = text_to_number guess_check

all: build

deps:
	tools/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default

# The tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-build: deps
	cmake --preset sanitize
	cmake --build --preset sanitize

# The portable core and its tests cross-built for 32-bit Windows; they run under Wine.
win32-build: deps
	cmake --preset win32
	cmake --build --preset win32

# The game's page and the core's tests built with Emscripten; the tests run under node and in
# headless Chromium.
web-build: deps
	cmake --preset web
	cmake --build --preset web

# The game in a browser: one page that plays opened from disk or from any web server.
web: web-build
	@echo "$(CURDIR)/build/web/dravelo.html"

# The game on the Qt 6 Widgets backend, on this desktop's display.
run: build
	@build/default/platform/qt/dravelo

# Every build and every set of tests, each set as soon as what it needs is built, beside the next
# builds; lint beside them, niced. Every stage runs whatever another gave, unless one it needs
# failed; each one's output comes whole when it ends, and at the end a table says when each
# started and how long it took (tools/test-stages).
test: deps
	@tools/test-stages

.PHONY: lint

# clang-tidy with the checks of .clang-tidy over all the project's sources, and shellcheck over its
# shell scripts; any finding fails. clang-tidy reads the builds' compile databases (configuring the
# fuzz, Windows and web builds that have none).
lint: build
	@status=0; tools/lint-shell || status=1; tools/lint || status=1; exit $$status

.PHONY: package install

# The packages, with CPack: build/default/packages/dravelo_<version>_<arch>.deb for Debian and
# build/win32/packages/dravelo-<version>-win32.zip for Windows.
package: build win32-build
	cmake --build --preset default --target package
	cmake --build --preset win32 --target package

# The game, stripped, into PREFIX (its program in PREFIX/games, as Debian keeps games); DESTDIR
# stages it in a folder instead, as usual.
PREFIX ?= /usr/local
install: build
	cmake --install build/default --component game --strip --prefix $(PREFIX)

# Every benchmark in one run: the start-up and the idle CPU of each build beside its minimal program,
# the sizes of the exe and of the page, the conversions (bench/all; about 8 minutes).
bench: build
	bench/all

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# A short bounded run from the seed corpus, part of every test run.
# New inputs go to a scratch folder, so the seed corpus stays as committed.
fuzz-smoke: fuzz-build
	$(MAKE) --no-print-directory fuzz-smoke-run

# The same, on the fuzz build as it stands (make test builds it first).
.PHONY: fuzz-smoke-run
fuzz-smoke-run:
	for target in $(FUZZ_TARGETS); do \
		rm -rf build/fuzz/smoke/$$target && mkdir -p build/fuzz/smoke/$$target && \
		build/fuzz/fuzz/$${target}_fuzz -runs=$(FUZZ_SMOKE_RUNS) -seed=1 -artifact_prefix=build/fuzz/ \
			build/fuzz/smoke/$$target fuzz/corpus/$$target || exit 1; \
	done

# A longer run of each target in turn, FUZZ_SECONDS each, that keeps what it finds in
# build/fuzz/corpus/<target> (FUZZ_SECONDS=600 make fuzz).
fuzz: fuzz-build
	for target in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$target && \
		build/fuzz/fuzz/$${target}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
			-artifact_prefix=build/fuzz/ build/fuzz/corpus/$$target fuzz/corpus/$$target || exit 1; \
	done

# The Wine sessions of the Windows tests, one a locale (tests/win32/CMakeLists.txt): their
# wineservers and displays.
.PHONY: wine-stop
wine-stop:
	tools/wine-run --prefix build/win32/wine --stop
	tools/wine-run --prefix build/win32/wine-en --stop

# The Wine sessions of the Windows tests first, so that no wineserver outlives its prefix.
clean: wine-stop
	rm -rf build

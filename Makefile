# The project's entry points. Each one installs what is missing first.
.PHONY: all deps build sanitize-build win32-build run test bench fuzz fuzz-build fuzz-smoke clean

FUZZ_SECONDS ?= 60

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

# The game on the Qt 6 Widgets backend, on this desktop's display.
run: build
	@build/default/platform/qt/dravelo

# The plain build's CTest summary closes the output. The Windows tests' Wine session (wineserver,
# Xvfb) ends with them, passed or not, so that nothing is left running.
test: build sanitize-build fuzz-smoke win32-build
	ctest --preset sanitize
	ctest --preset win32; status=$$?; tools/wine-run --prefix build/win32/wine --stop; exit $$status
	ctest --preset default

bench: build
	bench/run

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# A short bounded run from the seed corpus, part of every test run.
# New inputs go to a scratch folder, so the seed corpus stays as committed.
fuzz-smoke: fuzz-build
	rm -rf build/fuzz/smoke && mkdir -p build/fuzz/smoke
	build/fuzz/fuzz/text_to_number_fuzz -runs=200000 -seed=1 -artifact_prefix=build/fuzz/ \
		build/fuzz/smoke fuzz/corpus/text_to_number

# A longer run that keeps what it finds in build/fuzz/corpus (FUZZ_SECONDS=600 make fuzz).
fuzz: fuzz-build
	mkdir -p build/fuzz/corpus
	build/fuzz/fuzz/text_to_number_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build/fuzz/ \
		build/fuzz/corpus fuzz/corpus/text_to_number

# The Wine session of the Windows tests first, so that no wineserver outlives its prefix.
clean:
	tools/wine-run --prefix build/win32/wine --stop
	rm -rf build

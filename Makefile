# make run   - install what is missing, build and start Vantrel
# make test  - install what is missing, build and run the tests headless
# make bench - build and run the benchmarks against sqlite3 and libxlsxwriter
#              (BENCH_ARGS="--rows=200000 --runs=5" to change the sizes)
# make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
BENCH_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench fuzz clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The development build checks the development update server at start: it is
# started once, in the background, with a packet that offers nothing newer.
run: build
	@tools/dev-update-server.sh --background tools/dev-update/NothingNewer.json
	$(BUILD)/Vantrel.app/Contents/MacOS/Vantrel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/vantrel_bench $(BENCH_ARGS)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)

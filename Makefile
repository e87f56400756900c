# The front door: `make play` starts the game in a window, `make test` builds
# and runs every test. Both install missing Debian packages first.

PACKAGES := cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
            fonts-dejavu-core nlohmann-json3-dev libtbb-dev libspdlog-dev \
            libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth
JOBS     ?= $(shell nproc)
WERROR   := $(if $(CI),ON,OFF)

.PHONY: all deps build play test test-asan bench format clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi

build: deps
	cmake --preset dev -DQH_WERROR=$(WERROR) >/dev/null
	cmake --build --preset dev -j $(JOBS)

play: build
	./build/quellhorn

test: build
	ctest --preset dev

test-asan: deps
	cmake --preset asan -DQH_WERROR=$(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

bench: deps
	cmake --preset release -DQH_WERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target quellhorn_bench
	./build-release/quellhorn_bench

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-release build-asan

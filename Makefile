# The two commands of the README, and install.  CMake does the real work.
PREFIX ?= /usr/local
BUILD  := build
SAN    := build-san
FUZZ   := build-fuzz
JOBS   := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test fuzz install clean deps

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@sh tools/deps.sh

run: all
	@sh tools/demo.sh $(BUILD)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=Debug -DVELDRAN_SANITIZE=ON >/dev/null
	cmake --build $(SAN) -j$(JOBS)
	cd $(SAN) && ctest --output-on-failure -j$(JOBS)

# The fuzz targets (clang, libFuzzer, ASan and UBSan): each runs its seeds once, or
# fuzzes for SECONDS seconds with make fuzz SECONDS=N.
fuzz:
	@sh tools/deps.sh fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DVELDRAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ) -j$(JOBS)
	sh tests/fuzz/run.sh $(FUZZ) $(SECONDS)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SAN) $(FUZZ)

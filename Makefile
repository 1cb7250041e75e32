# The two commands of the README, and install.  CMake does the real work.
PREFIX ?= /usr/local
BUILD  := build
SAN    := build-san
JOBS   := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test bench install clean deps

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

# What a scripted whole session costs: bytes against the changed-cell bound, line time at
# 9600 baud, wall time against the waits, first screen, CPU. Printed, never asserted.
bench: all
	python3 tools/bench.py $(BUILD)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SAN)

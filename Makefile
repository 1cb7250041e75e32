# The two commands of the README, install, uninstall and package.  CMake does the real work.
PREFIX ?= /usr/local
BUILD  := build
SAN    := build-san
PKG    := build-pkg
FUZZ   := build-fuzz
STRICT := build-strict
BENCH  := build-bench
WERROR ?= OFF
JOBS   := $(shell nproc 2>/dev/null || echo 2)
# A package is built as Debian builds one: with the distribution's compiler and linker flags,
# all the hardening among them (bindnow: -Wl,-z,now, symbols resolved at the start, so that
# the relocations can be made read-only).
PKG_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS="hardening=+all $(DEB_BUILD_MAINT_OPTIONS)" dpkg-buildflags
PKG_CXXFLAGS = $(shell $(PKG_BUILDFLAGS) --get CXXFLAGS) $(shell $(PKG_BUILDFLAGS) --get CPPFLAGS)
PKG_LDFLAGS  = $(shell $(PKG_BUILDFLAGS) --get LDFLAGS)
PKG_CFLAGS   = $(shell $(PKG_BUILDFLAGS) --get CFLAGS) $(shell $(PKG_BUILDFLAGS) --get CPPFLAGS)

.PHONY: all run test check check-style check-strict check-circles fresh-test screens bench fuzz install uninstall package clean deps

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@sh tools/deps.sh

run: all
	@sh tools/demo.sh $(BUILD)

test:
	@sh tools/deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRAN_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	cd $(BUILD) && sh $(CURDIR)/tools/private-tmp.sh ctest --output-on-failure -j$(JOBS)
	cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=Debug -DVELDRAN_SANITIZE=ON -DVELDRAN_WERROR=ON >/dev/null
	cmake --build $(SAN) -j$(JOBS)
	cd $(SAN) && sh $(CURDIR)/tools/private-tmp.sh ctest --output-on-failure -j$(JOBS)

# make test on a minimal Debian root made with debootstrap, the tree copied in: what a new
# user's machine has, so that a step missing from tools/deps.sh fails here (root only).
fresh-test:
	JOBS=$(JOBS) sh tools/fresh-test.sh

# What CI checks besides the tests: the sources laid out as clang-format lays them out with
# the tree's .clang-format (clang-format 14, Debian 12's; hand-laid tables sit between
# "clang-format off" and "on" comments), and one build, the tests' too, with the stricter
# warnings as errors. That build optimises as the plain one does: GCC sees null
# dereferences only then. And no circle of calls between the files of any folder of src/,
# nor between the rooms of a folder that has sub-folders (the compiler's call graph).
check: check-style check-strict check-circles

check-style:
	@sh tools/deps.sh check
	find src tests tools \( -name '*.cpp' -o -name '*.h' \) | sort | xargs clang-format --dry-run -Werror

check-circles:
	@sh tools/deps.sh check
	sh tools/call-circles.sh

check-strict:
	@sh tools/deps.sh
	cmake -S . -B $(STRICT) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRAN_STRICT=ON -DVELDRAN_WERROR=ON >/dev/null
	cmake --build $(STRICT) -j$(JOBS)

# The golden screens of tests/e2e/screens/ written again from what the program shows now
# (the e2e_screens test with VELDRAN_UPDATE_SCREENS=1): read the diff before committing it.
screens: all
	cd $(BUILD) && VELDRAN_UPDATE_SCREENS=1 ctest -R e2e_screens --output-on-failure

# What a scripted whole session costs: bytes against the changed-cell bound and against
# ncurses for the same screens, line time at 9600 baud, wall time against the waits, first
# screen, CPU, and those two against floors that send the same bytes and do nothing else;
# the register against mawk and Python peers; the bridge against cairo alone; the print
# wait against ipptool and lp + lpstat peers, through a print service and printers of its
# own. The program is built as the package builds it, bound at start (-z now, among the
# hardening flags), in its own folder, and the floors with it. Printed, never asserted.
# make bench PARTS=session,register,pdf,print runs only the parts named.
bench:
	@sh tools/deps.sh bench
	cmake -S . -B $(BENCH) -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="$(PKG_CXXFLAGS)" -DCMAKE_C_FLAGS="$(PKG_CFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(PKG_LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(PKG_LDFLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$(PKG_LDFLAGS)" >/dev/null
	cmake --build $(BENCH) -j$(JOBS)
	python3 tools/bench.py $(BENCH) $(if $(PARTS),--parts=$(PARTS))

# The fuzz targets (clang, libFuzzer, ASan and UBSan): each runs its seeds once, or
# fuzzes for SECONDS seconds with make fuzz SECONDS=N.
fuzz:
	@sh tools/deps.sh fuzz
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DVELDRAN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ) -j$(JOBS)
	sh tests/fuzz/run.sh $(FUZZ) $(SECONDS)

install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -DPREFIX="$(PREFIX)" -P cmake/uninstall.cmake

package:
	@sh tools/deps.sh package
	cmake -S . -B $(PKG) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$(PKG_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(PKG_LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$(PKG_LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(PKG_LDFLAGS)" \
	  -DBUILD_TESTING=OFF -DVELDRAN_DEBIAN=ON -DVELDRAN_WERROR=$(WERROR) >/dev/null
	cmake --build $(PKG) -j$(JOBS)
	cd $(PKG) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN) $(PKG) $(FUZZ) $(STRICT) $(BENCH)

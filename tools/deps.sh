#!/bin/sh
# Installs what a fresh Debian machine lacks; without root it names the one command to run.
#   deps.sh           what the programs and their tests build with (make, make run)
#   deps.sh test      and what the tests read the programs' output with (make test)
#   deps.sh package   and what a Debian package is built and checked with (make package)
#   deps.sh fuzz      and clang with its fuzzer runtime (make fuzz)
#   deps.sh check     and clang-format (make check)
#   deps.sh bench     and ncurses, mawk, time and the print service, the benchmark's
#                     yardsticks and printers (make bench)
#   deps.sh fresh     and debootstrap, which makes the fresh Debian root (make fresh-test)
missing=""
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
[ -x /usr/bin/python3 ] || missing="$missing python3"
command -v tmux >/dev/null 2>&1 || missing="$missing tmux"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
command -v pkg-config >/dev/null 2>&1 || missing="$missing pkg-config"
pkg-config --exists cairo 2>/dev/null || missing="$missing libcairo2-dev"
# The print service's client library, for printing with --printer.
[ -f /usr/include/cups/cups.h ] || missing="$missing libcups2-dev"
# The register's OFX and QFX reader, with its DTDs.
pkg-config --exists libofx 2>/dev/null || missing="$missing libofx-dev"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing="$missing fonts-dejavu-core"
# The PDF bridge's Courier-metric face, like the printer's own.
[ -f /usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf ] || missing="$missing fonts-urw-base35"
case "$1" in
test | package)
  # The register's journal, CSV and QIF read back, the manual pages checked, the package
  # built and checked.
  command -v hledger >/dev/null 2>&1 || missing="$missing hledger"
  command -v ledger >/dev/null 2>&1 || missing="$missing ledger"
  perl -MFinance::QIF -e 1 2>/dev/null || missing="$missing libfinance-qif-perl"
  command -v groff >/dev/null 2>&1 || missing="$missing groff"
  command -v man >/dev/null 2>&1 || missing="$missing man-db"
  command -v dpkg-buildflags >/dev/null 2>&1 || missing="$missing dpkg-dev"
  command -v lintian >/dev/null 2>&1 || missing="$missing lintian"
  # A Latin-1 locale made by the end-to-end tests in their own folder (localedef).
  [ -f /usr/share/i18n/locales/en_US ] || missing="$missing locales"
  ;;
esac
case "$1" in
test | bench)
  # The print service, printers and the system bus that the printing tests and the print
  # wait's bench start themselves, and the tools they administer and print with (lp,
  # lpstat, ipptool).
  [ -x /usr/sbin/cupsd ] || missing="$missing cups"
  command -v lpstat >/dev/null 2>&1 || missing="$missing cups-client"
  { [ -x /usr/sbin/ippeveprinter ] && command -v ipptool >/dev/null 2>&1; } ||
    missing="$missing cups-ipp-utils"
  [ -x /usr/sbin/avahi-daemon ] || missing="$missing avahi-daemon"
  command -v dbus-daemon >/dev/null 2>&1 || missing="$missing dbus"
  ;;
esac
case "$1" in
test)
  # The PDF reader the printing tests place words with.
  command -v pdftotext >/dev/null 2>&1 || missing="$missing poppler-utils"
  ;;
fuzz)
  # Debian 12's clang is 14.
  command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
  major=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p')
  clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a" 2>/dev/null | grep -q / ||
    missing="$missing libclang-rt-${major:-14}-dev"
  ;;
check)
  command -v clang-format >/dev/null 2>&1 || missing="$missing clang-format"
  ;;
fresh)
  command -v debootstrap >/dev/null 2>&1 || missing="$missing debootstrap"
  ;;
bench)
  [ -f /usr/include/ncursesw/ncurses.h ] || missing="$missing libncurses-dev"
  # The register bench's peers, and the peak memory of a run.
  command -v mawk >/dev/null 2>&1 || missing="$missing mawk"
  [ -x /usr/bin/time ] || missing="$missing time"
  ;;
esac
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "The build needs:$missing. As root, run:" >&2
  echo "  apt-get update && apt-get install -y$missing" >&2
  exit 1
fi
# apt's own lines show what it fetches and unpacks, so a long install is seen to move.
echo "deps: installing$missing"
apt-get update
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y $missing; then
  echo "deps: apt-get could not install$missing" >&2
  exit 1
fi
echo "deps: installed$missing"

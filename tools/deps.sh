#!/bin/sh
# Installs what a fresh Debian machine lacks for the build; without root it names the command.
missing=""
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
[ -x /usr/bin/python3 ] || missing="$missing python3"
command -v tmux >/dev/null 2>&1 || missing="$missing tmux"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
command -v pkg-config >/dev/null 2>&1 || missing="$missing pkg-config"
pkg-config --exists cairo 2>/dev/null || missing="$missing libcairo2-dev"
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing="$missing fonts-dejavu-core"
# deps.sh fuzz: clang and its fuzzer runtime besides (Debian 12's clang is 14).
if [ "$1" = fuzz ]; then
  command -v clang++ >/dev/null 2>&1 || missing="$missing clang"
  major=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p')
  clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a" 2>/dev/null | grep -q / ||
    missing="$missing libclang-rt-${major:-14}-dev"
fi
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
else
  echo "The build needs:$missing. Install them with:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi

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
# The PDF bridge's Courier-metric face, like the printer's own.
[ -f /usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf ] || missing="$missing fonts-urw-base35"
command -v hledger >/dev/null 2>&1 || missing="$missing hledger"
# The manual pages' check, and make package with its checks.
command -v groff >/dev/null 2>&1 || missing="$missing groff"
command -v dpkg-buildflags >/dev/null 2>&1 || missing="$missing dpkg-dev"
command -v lintian >/dev/null 2>&1 || missing="$missing lintian"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "Installing:$missing"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
else
  echo "The build needs:$missing. Install them with:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi

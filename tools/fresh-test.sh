#!/bin/sh
# make fresh-test: make test on a minimal Debian root that has nothing but git, make and
# ca-certificates, as a new user's machine has, so that a step missing from tools/deps.sh
# fails here and not on their machine. The root is made with debootstrap from the mirror of
# this machine's own apt sources, the working tree (tracked and untracked files, no build
# folders) is copied in, and make test runs there as root. Prints the result and the time;
# the mounts and the root go whatever happens. Needs root.
# Usage: sh tools/fresh-test.sh   (JOBS=N is handed to make test)
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "fresh-test: debootstrap, chroot and mount need root; as root, run: make fresh-test" >&2
  exit 1
fi
sh "$repo/tools/deps.sh" fresh
set -- $(sh "$repo/tools/apt-mirror.sh")
mirror=$1
suite=$2
start=$(date +%s)
work=$(mktemp -d "${TMPDIR:-/var/tmp}/veldran-fresh.XXXXXX")
# As the kernel names it, so that a process's root can be told to be this one.
root=$(cd "$work" && pwd -P)/root
mounted=""
cleanup() {
  status=$?
  trap - EXIT INT TERM HUP
  # What the tests left running inside the root (by its process id), then the mounts, the
  # last made first, then the root, never past a mount that would not let go.
  for signal in TERM KILL; do
    for link in /proc/[0-9]*/root; do
      [ "$(readlink "$link" 2>/dev/null)" = "$root" ] || continue
      pid=${link#/proc/}
      kill -s $signal "${pid%/root}" 2>/dev/null || true
    done
    [ $signal = KILL ] || sleep 1
  done
  for m in $mounted; do
    umount "$root/$m" 2>/dev/null || umount -l "$root/$m" || true
  done
  rm -rf --one-file-system "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
echo "fresh-test: a minimal Debian $suite root from $mirror in $root"
debootstrap --variant=minbase --include=git,make,ca-certificates "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
  tail -n 30 "$work/debootstrap.log" >&2
  echo "fresh-test: debootstrap failed" >&2
  exit 1
}
for m in proc sys dev/pts; do
  mkdir -p "$root/$m"
done
mount -t proc proc "$root/proc"
mounted="proc"
mount -t sysfs sysfs "$root/sys"
mounted="sys $mounted"
mount --bind /dev/pts "$root/dev/pts"
mounted="dev/pts $mounted"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir "$root/root/veldran"
# The tree as a clone with these changes would have it: what git tracks and what it does not
# ignore, so no build folder comes along.
if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$repo" ls-files -z --cached --others --exclude-standard |
    (cd "$repo" && tar --null --ignore-failed-read -T - -cf -) | tar -x -C "$root/root/veldran"
else
  tar -C "$repo" --exclude='./build*' --exclude=./demo -cf - . | tar -x -C "$root/root/veldran"
fi
echo "fresh-test: make test in the fresh root"
status=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  sh -c "cd /root/veldran && make test ${JOBS:+JOBS=$JOBS}" </dev/null || status=$?
elapsed=$(($(date +%s) - start))
took="$((elapsed / 60)) min $((elapsed % 60)) s"
# CI gives the whole run 20 minutes; a slower one is told, not failed, since it may be the
# machine.
[ "$elapsed" -le 1200 ] || took="$took, more than the 20 minutes it should take"
if [ "$status" = 0 ]; then
  echo "fresh-test: passed in $took"
else
  echo "fresh-test: FAILED (make test ended with $status) after $took"
fi
exit $status

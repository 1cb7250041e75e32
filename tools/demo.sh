#!/bin/sh
# make run: starts the check writer in a demo folder made fresh from the sample
# configuration, with no RETURN.ADR so that the first-use prompt shows. PRN in that folder
# is a plain file that collects what would go to the printer.
# Usage: sh tools/demo.sh BUILD-FOLDER [DEMO-FOLDER]   (default demo/ in the source tree)
set -e
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$repo/$build ;; esac
demo=${2:-$repo/demo}
if [ ! -x "$build/veldran" ]; then
    echo "demo: $build/veldran is not built; run make first" >&2
    exit 1
fi
# Only the program's own files go, so a folder given by mistake loses nothing else.
mkdir -p "$demo"
rm -f "$demo/VELDRAN.CFG" "$demo/RETURN.ADR" "$demo/CHECK.LOG" "$demo/CHECK.JOBS" \
    "$demo/CHECK.JOBS.lock" "$demo/CHECK.JOBS.live" "$demo/CHECK.VOID" \
    "$demo/PRN" "$demo/PRN.printed" "$demo/PRN.unfinished"
rm -rf "$demo/unprinted"
demo=$(cd "$demo" && pwd)
cp "$repo/sample/VELDRAN.CFG" "$demo/"
cd "$demo"
status=0
"$build/veldran" || status=$?
# The program has the whole screen until it ends, so the folder is told after it, on lines
# short enough for 80 columns, under its last screen.
echo
echo "Demo folder: $demo"
echo "  PRN holds what was printed, CHECK.LOG the log, RETURN.ADR the address."
echo "  A calibration page, in that folder:"
echo "    $build/veldran-cal"
echo "  PRN as a PDF, in that folder:"
echo "    $build/veldran-pdf --take PRN checks.pdf"
# Leaving is no failure of make run: the normal end, ESC at the load panel (1) and Ctrl-C,
# which leaves the first-use address (130, the program ends by SIGINT). Any other status
# (the program could not start, a signal from outside) is passed on.
case $status in
0) ;;
1)
  echo "  (left with ESC at the load panel)"
  status=0
  ;;
130)
  echo "  (left with Ctrl-C)"
  status=0
  ;;
esac
exit $status

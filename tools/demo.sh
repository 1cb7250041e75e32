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
rm -f "$demo/VELDRAN.CFG" "$demo/RETURN.ADR" "$demo/CHECK.LOG" "$demo/CHECK.VOID" \
    "$demo/PRN" "$demo/PRN.printed" "$demo/PRN.unfinished"
rm -rf "$demo/unprinted"
demo=$(cd "$demo" && pwd)
cp "$repo/sample/VELDRAN.CFG" "$demo/"
echo "Demo folder: $demo (printer output goes to $demo/PRN)"
cd "$demo"
status=0
"$build/veldran" || status=$?
# The program leaves its last screen up; the note goes on a line of its own under it.
echo
echo "Demo folder: $demo"
echo "  PRN holds what was printed, CHECK.LOG the log, RETURN.ADR the address."
echo "  For a calibration page: cd $demo && $build/veldran-cal"
echo "  veldran-pdf turns PRN into a PDF: cd $demo && $build/veldran-pdf --take PRN checks.pdf"
exit $status

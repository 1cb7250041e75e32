#!/bin/sh
# Runs a command with TMPDIR a folder of its own, and removes that folder afterwards
# whatever the command did, so that what the tests make there (their run folders, the
# package checker's files) is not left in the machine's temporary folder. The status is
# the command's. Usage: sh tools/private-tmp.sh COMMAND [ARG...]
work=$(mktemp -d "${TMPDIR:-/tmp}/veldran-tests.XXXXXX") || exit 1
# Open to all as /tmp is: the print service's helpers, which run as another user, reach
# the files of the tests' printers through it.
chmod 1777 "$work"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
TMPDIR=$work
export TMPDIR
status=0
"$@" || status=$?
exit $status

#!/usr/bin/env python3
"""Every program answers its command line alike: -h and --help print the usage on the
standard output, --version "PROGRAM VERSION", and a bad option is named on the standard
error ("PROGRAM: unknown option '--x'"), followed by the usage line, with status 2. Each
runs in an empty folder, with no terminal, and must leave it empty.

    python3 e2e_options.py BINDIR
"""
import os
import subprocess
import sys
import tempfile

from release import changelog_top

VERSION = changelog_top()[1]
USAGE = {
    "veldran": "Usage: veldran [--printer DEST] [--printer-format pcl|pdf] [--printer-timeout S] "
               "[--paper a4]",
    "veldran-cal": "Usage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
                   "[--printer-timeout S] [--paper a4]",
    "veldran-pdf": "Usage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]",
    "veldran-log": "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]",
}

# (program, arguments, status, stream, its first line); None for the program's usage line.
CASES = []
for program in USAGE:
    CASES += [
        (program, ["-h"], 0, "out", None),
        (program, ["--help"], 0, "out", None),
        (program, ["--version"], 0, "out", "%s %s" % (program, VERSION)),
        (program, ["--bogus"], 2, "err", "%s: unknown option '--bogus'" % program),
        (program, ["-x"], 2, "err", "%s: unknown option '-x'" % program),
    ]
CASES += [
    ("veldran-pdf", ["--dpi"], 2, "err", "veldran-pdf: option '--dpi' needs a value"),
    ("veldran-pdf", ["--dpi=5", "PRN", "x.pdf"], 2, "err",
     "veldran-pdf: '--dpi' takes a whole number from 10 to 600, not '5'"),
    ("veldran-cal", ["PRN"], 2, "err", "veldran-cal: unexpected argument 'PRN'"),
    ("veldran", ["--printer"], 2, "err", "veldran: option '--printer' needs a value"),
    ("veldran", ["--paper=b5"], 2, "err", "veldran: '--paper' takes a4 or letter, not 'b5'"),
    ("veldran", ["CHECK.LOG"], 2, "err", "veldran: unexpected argument 'CHECK.LOG'"),
    ("veldran-log", ["--since"], 2, "err", "veldran-log: option '--since' needs a value"),
    ("veldran-log", ["--since", "May"], 2, "err",
     "veldran-log: '--since' takes a date: YYYY-MM-DD or today, not 'May'"),
]


def run_case(bindir, program, args):
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([os.path.join(bindir, program)] + args, cwd=folder,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=20)
        left = os.listdir(folder)
    return run, left


def main():
    bindir = os.path.abspath(sys.argv[1])
    failures = []
    for program, args, status, stream, first in CASES:
        run, left = run_case(bindir, program, args)
        out, other = (run.stdout, run.stderr) if stream == "out" else (run.stderr, run.stdout)
        lines = out.splitlines()
        what = "%s %s" % (program, " ".join(args))
        if run.returncode != status:
            failures.append("%s: status %d, not %d" % (what, run.returncode, status))
        if not lines or lines[0] != (first or USAGE[program]):
            failures.append("%s: the %s begins %r" % (what, stream, lines[:1]))
        if status != 0 and lines[1:2] != [USAGE[program]]:
            failures.append("%s: no usage line after the message: %r" % (what, lines[1:2]))
        if other or left:
            failures.append("%s: also said %r, left %r" % (what, other, left))
    for f in failures:
        print("FAIL:", f)
    print("e2e_options:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

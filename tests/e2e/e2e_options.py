#!/usr/bin/env python3
"""Every program answers its command line alike: -h and --help print the usage on the
standard output, --version "PROGRAM VERSION", wherever an option may stand (after a word,
after an unknown option; not as an option's value, not after "--"), and a bad command line
is named on the standard error ("PROGRAM: unknown option '--x'"), followed by the usage
line, with status 2. Each runs in an empty folder, with no terminal, and must leave it
empty.

    python3 e2e_options.py BINDIR
"""
import os
import subprocess
import sys
import tempfile

from release import changelog_top

VERSION = changelog_top()[1]
USAGE = {
    "veldran": "Usage: veldran [--first-number N|log] [--printer DEST] [--printer-format pcl|pdf]",
    "veldran-cal": "Usage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
                   "[--printer-timeout S] [--paper a4]",
    "veldran-pdf": "Usage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]",
    "veldran-log": "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]",
}

# A word the program refuses or takes, an option with a value that is no help, and an
# option that may not repeat, for each program.
WORD = {"veldran": "foo", "veldran-cal": "PRN", "veldran-pdf": "x", "veldran-log": "a"}
VALUED = {"veldran": ("--paper", "letter, a4 or legal"),
          "veldran-cal": ("--printer-timeout", "5 to 3600 seconds"),
          "veldran-pdf": ("--dpi", "a whole number from 10 to 600"),
          "veldran-log": ("--since", "a date: YYYY-MM-DD or today")}
TWICE = {"veldran": ["--paper", "a4", "--paper", "a4"], "veldran-cal": ["--check", "--check"],
         "veldran-pdf": ["--dpi", "20", "--dpi", "30", "PRN", "o.pdf"],
         "veldran-log": ["--void", "1003", "--void", "1004"]}

# (program, arguments, status, stream, its first line); None for the program's usage line.
CASES = []
for program in USAGE:
    version = "%s %s" % (program, VERSION)
    name, what = VALUED[program]
    CASES += [
        (program, ["-h"], 0, "out", None),
        (program, ["--help"], 0, "out", None),
        (program, ["--version"], 0, "out", version),
        (program, [WORD[program], "--help"], 0, "out", None),
        (program, [WORD[program], "y", "z", "--version"], 0, "out", version),
        (program, ["--bogus", "-h"], 0, "out", None),
        (program, ["--bogus"], 2, "err", "%s: unknown option '--bogus'" % program),
        (program, ["-x"], 2, "err", "%s: unknown option '-x'" % program),
        (program, [name], 2, "err", "%s: option '%s' needs a value" % (program, name)),
        (program, [name, "--help"], 2, "err",
         "%s: '%s' takes %s, not '--help'" % (program, name, what)),
        (program, ["--", "--help", "--version", "w"], 2, "err",
         "%s: unexpected argument '%s'" % (program, "w" if program == "veldran-pdf" else
                                           "--version" if program == "veldran-log" else
                                           "--help")),
        (program, TWICE[program], 2, "err",
         "%s: option '%s' given twice" % (program, TWICE[program][0])),
    ]
CASES += [
    ("veldran-pdf", ["--dpi=5", "PRN", "x.pdf"], 2, "err",
     "veldran-pdf: '--dpi' takes a whole number from 10 to 600, not '5'"),
    ("veldran-pdf", ["PRN", "o.pdf", "extra"], 2, "err",
     "veldran-pdf: unexpected argument 'extra'"),
    ("veldran-cal", ["PRN"], 2, "err", "veldran-cal: unexpected argument 'PRN'"),
    ("veldran", ["--paper=b5"], 2, "err", "veldran: '--paper' takes letter, a4 or legal, not 'b5'"),
    ("veldran", ["CHECK.LOG"], 2, "err", "veldran: unexpected argument 'CHECK.LOG'"),
    ("veldran", ["--first-number", "100000000"], 2, "err",
     "veldran: '--first-number' takes a check number of up to eight places, or log, "
     "not '100000000'"),
    ("veldran", ["--first-number=logs"], 2, "err",
     "veldran: '--first-number' takes a check number of up to eight places, or log, not 'logs'"),
    ("veldran-log", ["A.LOG", "B.LOG"], 2, "err", "veldran-log: unexpected argument 'B.LOG'"),
    ("veldran-log", ["--void", "1", "--reason"], 2, "err",
     "veldran-log: option '--reason' needs a value"),
    ("veldran-log", ["--void", "1", "--reason", "PAID IN \u20ac"], 2, "err",
     "veldran-log: '--reason' takes at most 40 characters that code page 437 has, "
     "not 'PAID IN \u20ac'"),
    ("veldran-log", ["--since", "today", "--void", "1"], 2, "err",
     "veldran-log: option '--since' goes with an export, --reconcile or --positive-pay"),
    ("veldran-log", ["--date-format", "DMY", "--void", "1"], 2, "err",
     "veldran-log: option '--date-format' goes with an export or --reconcile"),
    ("veldran-log", ["--void", "1", "--positive-pay"], 2, "err",
     "veldran-log: option '--positive-pay' does not go with '--void'"),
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

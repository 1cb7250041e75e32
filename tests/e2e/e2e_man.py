#!/usr/bin/env python3
"""The manual pages: every page in man/, as the build fills in its version and date,
formats without a single warning (groff -ww, and man's own check where man is installed),
its .TH names the page as its file does and carries the release's date and version (the
top entry of packaging/changelog), every built program has a page, and every option a
program's --help names is in its page.

    python3 e2e_man.py BINDIR
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

from release import changelog_top

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PROGRAMS = ["veldran", "veldran-cal", "veldran-pdf", "veldran-log"]


def format_warnings(page):
    """What groff and man say about the page, empty when they say nothing."""
    said = []
    run = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        said.append("groff: status %d %s" % (run.returncode, run.stderr.strip()))
    if shutil.which("man"):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        run = subprocess.run(["man", "--warnings", "-l", page], capture_output=True,
                             text=True, env=env)
        if run.returncode != 0 or run.stderr:
            said.append("man: status %d %s" % (run.returncode, run.stderr.strip()))
    return said


def title_of(text):
    """Name, section, date and source from the .TH line, as man would show them."""
    m = re.search(r'^\.TH\s+(\S+)\s+(\S+)\s+(\S+)\s+"([^"]*)"', text, re.M)
    return (m.group(1).replace("\\-", "-"),) + m.groups()[1:] if m else None


def help_options(program):
    """The --options that a program's --help names; run in an empty folder."""
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program, "--help"], cwd=folder, capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=20)
    return set(re.findall(r"--[a-z][a-z0-9-]*", run.stdout + run.stderr))


def main():
    bindir = os.path.abspath(sys.argv[1])
    failures = []
    sources = sorted(glob.glob(os.path.join(ROOT, "man", "*.[1-9]")))
    if not sources:
        failures.append("no manual pages in man/")
    _, version, date = changelog_top()
    for source in sources:
        name = os.path.basename(source)
        page = os.path.join(bindir, "man", name)  # as the build filled it in
        for said in format_warnings(page):
            failures.append("%s: %s" % (name, said))
        with open(page, encoding="utf-8") as f:
            text = f.read()
        expected = (name[:-2].upper(), name[-1], date, "veldran " + version)
        title = title_of(text)
        if title is None or (title[0].upper(),) + title[1:] != expected:
            failures.append("%s: .TH gives %r, not %r" % (name, title, expected))

    for program in PROGRAMS:
        path = os.path.join(bindir, program)
        if not os.path.exists(path):
            continue  # not built here
        page = os.path.join(ROOT, "man", program + ".1")
        if not os.path.exists(page):
            failures.append("%s has no manual page %s" % (program, page))
            continue
        with open(page, encoding="utf-8") as f:
            text = f.read().replace("\\-", "-")
        for option in sorted(help_options(path)):
            if not re.search(re.escape(option) + r"(?![a-z0-9-])", text):
                failures.append("%s: --help names %s, the page does not" % (program, option))

    for f in failures:
        print("FAIL:", f)
    print("e2e_man:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

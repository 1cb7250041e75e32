#!/usr/bin/env python3
"""make install: the Makefile's own install command, run against the built programs with
DESTDIR and PREFIX, puts the programs and the guide where the README says, and nothing
outside DESTDIR; the installed calibration program then writes its page to PRN."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Without DESTDIR from outside, so only the Makefile's own passing of it counts.
ENV = {k: v for k, v in os.environ.items() if k != "DESTDIR"}


def install_commands(bindir, destdir, prefix):
    """The recipe lines of `make install` that install (the build itself is already done)."""
    out = subprocess.run(
        ["make", "-s", "-n", "-C", ROOT, "install", "BUILD=" + bindir,
         "DESTDIR=" + destdir, "PREFIX=" + prefix],
        check=True, capture_output=True, text=True, env=ENV).stdout
    lines = [l for l in out.splitlines() if "cmake --install" in l]
    assert lines, "make install has no cmake --install line:\n" + out
    return lines


def main():
    bindir = os.path.abspath(sys.argv[1])
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        destdir = os.path.join(tmp, "stage")
        prefix = os.path.join(tmp, "prefix")  # a failed DESTDIR lands here, not in /
        for line in install_commands(bindir, destdir, prefix):
            subprocess.run(["sh", "-c", line], cwd=ROOT, check=True, env=ENV,
                           stdout=subprocess.DEVNULL)
        top = destdir + prefix
        programs = ["veldran", "veldran-cal", "veldran-log"]
        if os.path.exists(os.path.join(bindir, "veldran-pdf")):  # built where cairo is
            programs.append("veldran-pdf")
        for program in programs:
            path = os.path.join(top, "bin", program)
            check(os.path.isfile(path) and os.access(path, os.X_OK),
                  "no executable " + path)
        guide = os.path.join(top, "share", "doc", "veldran", "README.VLN")
        with open(os.path.join(ROOT, "README.VLN"), "rb") as f:
            expected = f.read()
        check(os.path.isfile(guide) and open(guide, "rb").read() == expected,
              "README.VLN not installed as " + guide)
        sample = os.path.join(top, "share", "doc", "veldran", "VELDRAN.CFG")
        check(os.path.isfile(sample), "no sample configuration at " + sample)
        check(not os.path.exists(prefix), "install wrote outside DESTDIR")
        if failures:
            return report(failures)

        # The installed calibration program: one page appended to PRN, status 0 ...
        folder = os.path.join(tmp, "checks")
        os.mkdir(folder)
        cal = os.path.join(top, "bin", "veldran-cal")
        run = subprocess.run([cal], cwd=folder, capture_output=True)
        check(run.returncode == 0, "veldran-cal ended with %d" % run.returncode)
        job = open(os.path.join(folder, "PRN"), "rb").read()
        check(job.startswith(b"\033&l0L\033&l12D") and job.endswith(b"\033E"),
              "PRN does not hold a calibration job")
        # ... and status 1 with a message when PRN cannot be opened.
        blocked = os.path.join(tmp, "blocked")
        os.makedirs(os.path.join(blocked, "PRN"))
        run = subprocess.run([cal], cwd=blocked, capture_output=True, text=True)
        check(run.returncode == 1 and "PRN" in run.stderr,
              "veldran-cal with PRN a folder: status %d, %r" % (run.returncode, run.stderr))

    return report(failures)


def report(failures):
    for f in failures:
        print("FAIL:", f)
    print("e2e_install:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""make install: the Makefile's own install command, run against the built programs with
DESTDIR and PREFIX, puts the programs, the guide and the manual pages where the README
says, and nothing outside DESTDIR; the installed calibration program then writes its page
to PRN. make uninstall under another PREFIX refuses; under the same one it removes every
file the install put there and nothing else."""
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Without DESTDIR from outside, so only the Makefile's own passing of it counts.
ENV = {k: v for k, v in os.environ.items() if k != "DESTDIR"}


def make_commands(target, marker, bindir, destdir, prefix):
    """The recipe lines of `make TARGET` that hold MARKER (the build itself is already done)."""
    out = subprocess.run(
        ["make", "-s", "-n", "-C", ROOT, target, "BUILD=" + bindir,
         "DESTDIR=" + destdir, "PREFIX=" + prefix],
        check=True, capture_output=True, text=True, env=ENV).stdout
    lines = [l for l in out.splitlines() if marker in l]
    assert lines, "make %s has no %s line:\n%s" % (target, marker, out)
    return lines


def run_lines(lines):
    """The exit status of the first line that fails, else 0."""
    for line in lines:
        status = subprocess.run(["sh", "-c", line], cwd=ROOT, env=ENV,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        if status != 0:
            return status
    return 0


def files_under(top):
    return sorted(os.path.relpath(os.path.join(d, f), top)
                  for d, _, names in os.walk(top) for f in names)


def check_man_pages(top, bindir, check):
    """Every page of man/ installed, compressed, under its section's folder, as the build
    filled it in: with the release's version and date."""
    pages = glob.glob(os.path.join(ROOT, "man", "*.[1-9]"))
    check(pages, "no manual pages in man/")
    for page in pages:
        name = os.path.basename(page)
        path = os.path.join(top, "share", "man", "man" + name[-1], name + ".gz")
        with open(os.path.join(bindir, "man", name), "rb") as f:
            expected = f.read()
        check(b"@" not in expected.split(b"\n")[0], "%s: .TH not filled in" % name)
        check(os.path.isfile(path) and gzip.open(path).read() == expected,
              "manual page %s not installed as %s" % (name, path))


def check_uninstall(bindir, destdir, prefix, tmp, check):
    """Another PREFIX is refused with nothing removed; the same PREFIX removes what was
    installed and leaves a file of someone else's."""
    installed = files_under(destdir)
    other = make_commands("uninstall", "uninstall.cmake", bindir, destdir,
                          os.path.join(tmp, "elsewhere"))
    check(run_lines(other) != 0 and files_under(destdir) == installed,
          "uninstall under another PREFIX did not refuse untouched")
    foreign = os.path.join(destdir + prefix, "bin", "not-ours")
    with open(foreign, "w") as f:
        f.write("keep")
    lines = make_commands("uninstall", "uninstall.cmake", bindir, destdir, prefix)
    check(run_lines(lines) == 0, "make uninstall failed")
    left = files_under(destdir)
    check(left == [os.path.relpath(foreign, destdir)], "uninstall left or took: %r" % left)
    for folder in [("doc", "veldran"), ("veldran",)]:
        check(not os.path.exists(os.path.join(destdir + prefix, "share", *folder)),
              "share/%s is still there" % "/".join(folder))


def main():
    bindir = os.path.abspath(sys.argv[1])
    # The install here writes the build's install manifest: the developer's own is kept.
    manifest = os.path.join(bindir, "install_manifest.txt")
    saved = manifest + ".e2e-saved"
    if os.path.exists(manifest):
        shutil.copy2(manifest, saved)
    try:
        return install_and_uninstall(bindir)
    finally:
        if os.path.exists(saved):
            os.replace(saved, manifest)
        elif os.path.exists(manifest):
            os.remove(manifest)


def install_and_uninstall(bindir):
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        destdir = os.path.join(tmp, "stage")
        prefix = os.path.join(tmp, "prefix")  # a failed DESTDIR lands here, not in /
        for line in make_commands("install", "cmake --install", bindir, destdir, prefix):
            subprocess.run(["sh", "-c", line], cwd=ROOT, check=True, env=ENV,
                           stdout=subprocess.DEVNULL)
        top = destdir + prefix
        check_man_pages(top, bindir, check)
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
        # The sample where a setup step may rely on it, the doc folder pointing to it.
        sample = os.path.join(top, "share", "veldran", "VELDRAN.CFG")
        with open(os.path.join(ROOT, "sample", "VELDRAN.CFG"), "rb") as f:
            check(os.path.isfile(sample) and open(sample, "rb").read() == f.read(),
                  "no sample configuration at " + sample)
        pointer = os.path.join(top, "share", "doc", "veldran", "VELDRAN.CFG")
        check(os.path.islink(pointer) and os.path.samefile(pointer, sample),
              "%s does not point to %s" % (pointer, sample))
        for stock in ("3-per-page.STK", "voucher-top.STK"):
            installed = os.path.join(top, "share", "veldran", "stock", stock)
            with open(os.path.join(ROOT, "sample", stock), "rb") as f:
                check(os.path.isfile(installed) and open(installed, "rb").read() == f.read(),
                      "the sample stock %s not installed as %s" % (stock, installed))
        for shared in ("checks.csv.rules", "positive-pay/delimited.layout",
                       "positive-pay/fixed100.layout"):
            installed = os.path.join(top, "share", "veldran", shared)
            with open(os.path.join(ROOT, "share", "veldran", shared), "rb") as f:
                check(os.path.isfile(installed) and open(installed, "rb").read() == f.read(),
                      "the register's %s not installed as %s" % (shared, installed))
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
        # The installed programs find the print service module under the prefix: a printer
        # out of reach is told by the module, not its absence.
        module = os.path.join(top, "lib", "veldran", "veldran-print.so")
        check(os.path.isfile(module), "no print service module at " + module)
        renderer = os.path.join(top, "lib", "veldran", "veldran-print-pdf.so")
        check(os.path.isfile(renderer), "no PDF renderer module at " + renderer)
        run = subprocess.run([cal, "--printer", "ipp://localhost:1/ipp/print"], cwd=folder,
                             capture_output=True, text=True)
        check(run.returncode == 1 and "veldran-cal: printer ipp://localhost:1/ipp/print: "
              in run.stderr and "module" not in run.stderr,
              "veldran-cal --printer installed: status %d, %r" % (run.returncode, run.stderr))

        check_uninstall(bindir, destdir, prefix, tmp, check)

    return report(failures)


def report(failures):
    for f in failures:
        print("FAIL:", f)
    print("e2e_install:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""make package, as a packager runs it: a Release build with the distribution's flags
(warnings as errors here), packed into a .deb. Its control fields and its files are those
of the README, its programs run from the unpacked package, and lintian finds no error.

    python3 e2e_package.py BINDIR      (BINDIR is not used: the package is built afresh)
"""
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# A make of our own, not a part of the make that may be running the tests.
ENV = {k: v for k, v in os.environ.items()
       if k not in ("DESTDIR", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
DOC = "usr/share/doc/veldran/"


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, env=ENV, **kw)


def build_package(tmp):
    build = os.path.join(tmp, "build")
    made = run(["make", "-C", ROOT, "package", "PKG=" + build, "WERROR=ON"])
    if made.returncode != 0:
        raise SystemExit("make package failed:\n" + made.stdout[-3000:] + made.stderr[-3000:])
    debs = glob.glob(os.path.join(build, "veldran_*.deb"))
    if len(debs) != 1:
        raise SystemExit("make package made %r" % debs)
    return debs[0]


def check_fields(deb, check):
    def field(name):
        return run(["dpkg-deb", "-f", deb, name]).stdout.strip()

    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(field("Package") == "veldran", "Package: %r" % field("Package"))
    check(field("Architecture") == arch, "Architecture: %r" % field("Architecture"))
    version = field("Version")
    check(re.fullmatch(r"\d+(\.\d+)*-\d+", version), "Version: %r" % version)
    check(os.path.basename(deb) == "veldran_%s_%s.deb" % (version, arch),
          "file name %s" % os.path.basename(deb))
    depends = [d.strip() for d in field("Depends").split(",")]
    for wanted in ["libcairo2", "libfontconfig1", "libofx7", "fonts-dejavu-core"]:
        check(any(d.split()[0] == wanted for d in depends), "Depends lacks %s: %r"
              % (wanted, depends))
    check("fonts-urw-base35 | fonts-liberation" in depends,
          "Depends lacks the Courier-metric fonts: %r" % depends)
    description = field("Description").splitlines()
    check(len(description) > 3 and description[0] and description[1].startswith(" "),
          "Description without a summary and a long part: %r" % description)
    check("<" in field("Maintainer"), "Maintainer: %r" % field("Maintainer"))
    return version


def check_files(deb, version, check):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    files = {line.split()[-1][2:] for line in listing if not line.startswith("d")}
    check(all(f.startswith("usr/") for f in files), "files outside /usr: %r" % files)
    programs = {f[len("usr/bin/"):] for f in files if f.startswith("usr/bin/")}
    check({"veldran", "veldran-cal", "veldran-pdf", "veldran-log"} <= programs,
          "programs: %r" % programs)
    pages = {os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "man", "*.[1-9]"))}
    for page in pages:
        check("usr/share/man/man%s/%s.gz" % (page[-1], page) in files,
              "manual page %s not in the package" % page)
    for program in programs:
        check(program + ".1" in pages, "%s has no manual page" % program)
    for doc in ["README.VLN", "VELDRAN.CFG", "copyright", "changelog.Debian.gz"]:
        check(DOC + doc in files, "%s not in %s" % (doc, DOC))
    for shared in ("checks.csv.rules", "positive-pay/delimited.layout",
                   "positive-pay/fixed100.layout"):
        check("usr/share/veldran/" + shared in files, "%s not in the package" % shared)
    owners = {line.split()[1] for line in listing}
    check(owners == {"root/root"}, "owners %r" % owners)


def check_unpacked(deb, tmp, version, check):
    """The programs run from the unpacked package; the changelog names its version."""
    top = os.path.join(tmp, "unpacked")
    subprocess.run(["dpkg-deb", "-x", deb, top], check=True)
    with gzip.open(os.path.join(top, DOC, "changelog.Debian.gz"), "rt") as f:
        first = f.readline()
    check(first.startswith("veldran (%s) " % version), "changelog begins %r" % first)
    folder = os.path.join(tmp, "checks")
    os.mkdir(folder)
    cal = run([os.path.join(top, "usr/bin/veldran-cal")], cwd=folder)
    check(cal.returncode == 0 and os.path.getsize(os.path.join(folder, "PRN")) > 0,
          "the packaged veldran-cal: %d %r" % (cal.returncode, cal.stderr))
    pdf = run([os.path.join(top, "usr/bin/veldran-pdf"), "PRN", "cal.pdf"], cwd=folder)
    check(pdf.returncode == 0 and open(os.path.join(folder, "cal.pdf"), "rb").read(5) == b"%PDF-",
          "the packaged veldran-pdf: %d %r" % (pdf.returncode, pdf.stderr))


def check_lintian(deb, check):
    lint = run(["lintian", "--tag-display-limit", "0", deb])
    errors = [l for l in lint.stdout.splitlines() if l.startswith("E:")]
    check(lint.returncode == 0 and not errors,
          "lintian: status %d\n%s%s" % (lint.returncode, lint.stdout, lint.stderr))


def main():
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        deb = build_package(tmp)
        version = check_fields(deb, check)
        check_files(deb, version, check)
        check_unpacked(deb, tmp, version, check)
        check_lintian(deb, check)

    for f in failures:
        print("FAIL:", f)
    print("e2e_package:", "failed" if failures else "passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

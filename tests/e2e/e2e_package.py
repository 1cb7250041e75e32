#!/usr/bin/env python3
"""make package, as a packager runs it: a build with the distribution's flags
(warnings as errors here), packed into a .deb. Its control fields and its files are those
of the README, its version and date those of packaging/changelog's top entry everywhere,
its programs run from the unpacked package, and lintian --pedantic shows no error, no
warning, and no other tag than those packaging/LINTIAN.md gives a reason for.

    python3 e2e_package.py BINDIR      (BINDIR is not used: the package is built afresh)
"""
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

from release import changelog_top

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# A make of our own, not a part of the make that may be running the tests.
ENV = {k: v for k, v in os.environ.items()
       if k not in ("DESTDIR", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
DOC = "usr/share/doc/veldran/"
PROGRAMS = ["veldran", "veldran-cal", "veldran-pdf", "veldran-log"]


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


def check_flags(tmp, check):
    """The compiler is given dpkg-buildflags' own flags and nothing of a build type's."""
    flags = os.path.join(tmp, "build", "src", "check", "CMakeFiles", "veldran_check.dir",
                         "flags.make")
    line = next((l for l in open(flags) if l.startswith("CXX_FLAGS")), "")
    given = line.split("=", 1)[1].split() if "=" in line else []
    dpkg = run(["dpkg-buildflags", "--get", "CXXFLAGS"], cwd=ROOT).stdout.split()
    check(all(f in given for f in dpkg if not f.startswith("-ffile-prefix-map")),
          "the package lacks dpkg's flags %r: %r" % (dpkg, given))
    levels = [f for f in given if f.startswith("-O")]
    check(levels == ["-O2"] and "-DNDEBUG" not in given,
          "the package's flags are not dpkg's own: %r" % given)


def check_fields(deb, check):
    def field(name):
        return run(["dpkg-deb", "-f", deb, name]).stdout.strip()

    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    check(field("Package") == "veldran", "Package: %r" % field("Package"))
    check(field("Architecture") == arch, "Architecture: %r" % field("Architecture"))
    version = field("Version")
    check(version == changelog_top()[0], "Version %r, the changelog's %r"
          % (version, changelog_top()[0]))
    check(os.path.basename(deb) == "veldran_%s_%s.deb" % (version, arch),
          "file name %s" % os.path.basename(deb))
    depends = [d.strip() for d in field("Depends").split(",")]
    for wanted in ["libcairo2", "libfontconfig1", "libofx7", "fonts-dejavu-core"]:
        check(any(d.split()[0] == wanted for d in depends), "Depends lacks %s: %r"
              % (wanted, depends))
    check("fonts-urw-base35 | fonts-liberation" in depends,
          "Depends lacks the Courier-metric fonts: %r" % depends)
    suggests = [d.strip() for d in field("Suggests").split(",")]
    check(suggests == ["cups-client", "hledger | ledger"], "Suggests: %r" % suggests)
    description = field("Description").splitlines()
    check(len(description) > 3 and description[0] and description[1].startswith(" "),
          "Description without a summary and a long part: %r" % description)
    for program in PROGRAMS:
        check(re.search(r"\b%s\b(?!-)" % program, " ".join(description[1:])),
              "the Description does not name %s" % program)
    check("<" in field("Maintainer"), "Maintainer: %r" % field("Maintainer"))
    return version


def check_files(deb, version, check):
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    # "-rw-r--r-- root/root SIZE DATE TIME ./PATH", a link with " -> TARGET" after it.
    files = {line.split()[5][2:] for line in listing if not line.startswith("d")}
    check(all(f.startswith("usr/") for f in files), "files outside /usr: %r" % files)
    programs = {f[len("usr/bin/"):] for f in files if f.startswith("usr/bin/")}
    check(programs == set(PROGRAMS), "programs: %r" % programs)
    pages = {os.path.basename(p) for p in glob.glob(os.path.join(ROOT, "man", "*.[1-9]"))}
    for page in pages:
        check("usr/share/man/man%s/%s.gz" % (page[-1], page) in files,
              "manual page %s not in the package" % page)
    for program in programs:
        check(program + ".1" in pages, "%s has no manual page" % program)
    for doc in ["README.VLN", "VELDRAN.CFG", "copyright", "changelog.Debian.gz"]:
        check(DOC + doc in files, "%s not in %s" % (doc, DOC))
    # The sample where a setup step may rely on it; the doc folder only points to it.
    check("usr/share/veldran/VELDRAN.CFG" in files, "no usr/share/veldran/VELDRAN.CFG")
    link = [l.split()[5:] for l in listing if l.split()[5] == "./" + DOC + "VELDRAN.CFG"]
    check(link == [["./" + DOC + "VELDRAN.CFG", "->", "../../veldran/VELDRAN.CFG"]],
          "%sVELDRAN.CFG is no link to the sample: %r" % (DOC, link))
    check("usr/share/lintian/overrides/veldran" in files, "no lintian overrides")
    # The print service module and the PDF renderer it loads, side by side.
    modules = sorted(os.path.basename(f) for f in files if re.match(r"usr/lib/[^/]+/veldran/", f))
    check(modules == ["veldran-print-pdf.so", "veldran-print.so"], "the modules: %r" % modules)
    for shared in ("checks.csv.rules", "positive-pay/delimited.layout",
                   "positive-pay/fixed100.layout"):
        check("usr/share/veldran/" + shared in files, "%s not in the package" % shared)
    owners = {line.split()[1] for line in listing}
    check(owners == {"root/root"}, "owners %r" % owners)


def check_release(top, version, check):
    """One version and one date: the changelog is the tree's, every program says the
    version without its revision, every manual page the version and the date, and the
    copyright's years reach the release's."""
    with gzip.open(os.path.join(top, DOC, "changelog.Debian.gz"), "rt") as f:
        packed = f.read()
    with open(os.path.join(ROOT, "packaging", "changelog")) as f:
        check(packed == f.read(), "changelog.Debian.gz is not packaging/changelog")
    upstream = version.rsplit("-", 1)[0]
    for program in PROGRAMS:
        said = run([os.path.join(top, "usr/bin", program), "--version"]).stdout
        check(said == "%s %s\n" % (program, upstream), "%s --version: %r" % (program, said))
    date = changelog_top()[2]
    for page in glob.glob(os.path.join(top, "usr/share/man/man*/*.gz")):
        with gzip.open(page, "rt") as f:
            title = f.readline()
        check(re.match(r'\.TH \S+ \d %s "veldran %s" ' % (date, re.escape(upstream)), title),
              "%s: %r, not the date %s and version %s" % (page, title, date, upstream))
    with open(os.path.join(top, DOC, "copyright")) as f:
        years = re.search(r"^Copyright: (\d{4})(?:-(\d{4}))? ", f.read(), re.M).groups()
    check((years[1] or years[0]) == date[:4], "copyright years %r, released %s" % (years, date))


def check_unpacked(deb, tmp, version, check):
    """The programs run from the unpacked package, and say its version."""
    top = os.path.join(tmp, "unpacked")
    subprocess.run(["dpkg-deb", "-x", deb, top], check=True)
    check_release(top, version, check)
    folder = os.path.join(tmp, "checks")
    os.mkdir(folder)
    cal = run([os.path.join(top, "usr/bin/veldran-cal")], cwd=folder)
    check(cal.returncode == 0 and os.path.getsize(os.path.join(folder, "PRN")) > 0,
          "the packaged veldran-cal: %d %r" % (cal.returncode, cal.stderr))
    # The print service module is found where the package put it: the printer itself is
    # out of reach.
    unreachable = run([os.path.join(top, "usr/bin/veldran-cal"), "--printer",
                       "ipp://localhost:1/ipp/print"], cwd=folder, timeout=120)
    check(unreachable.returncode == 1 and "not installed" not in unreachable.stderr
          and "ipp://localhost:1/ipp/print: " in unreachable.stderr,
          "the packaged veldran-cal --printer: %d %r"
          % (unreachable.returncode, unreachable.stderr))
    pdf = run([os.path.join(top, "usr/bin/veldran-pdf"), "PRN", "cal.pdf"], cwd=folder)
    check(pdf.returncode == 0 and open(os.path.join(folder, "cal.pdf"), "rb").read(5) == b"%PDF-",
          "the packaged veldran-pdf: %d %r" % (pdf.returncode, pdf.stderr))


def explained_tags():
    """The info and pedantic tags, with what they name, that packaging/LINTIAN.md gives a
    reason for."""
    with open(os.path.join(ROOT, "packaging", "LINTIAN.md")) as f:
        section = f.read().split("## Info and pedantic tags left", 1)[1]
    return set(re.findall(r"^- `([^`]+)`", section, re.M))


def check_lintian(deb, check):
    lint = run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", deb])
    tags = [l for l in lint.stdout.splitlines() if re.match(r"[EWIPX]: ", l)]
    # "I: veldran: TAG WHAT IT NAMES [FILE]"
    told = [(l, re.sub(r" \[[^]]*\]$", "", l.split(": ", 2)[2])) for l in tags]
    # A tag listed by its name alone is explained whatever it names.
    explained = explained_tags()
    bad = [l for l, tag in told
           if l[0] in "EWX" or (tag not in explained and tag.split(" ")[0] not in explained)]
    check(lint.returncode == 0 and not bad,
          "lintian: status %d\n%s%s" % (lint.returncode, "\n".join(bad), lint.stderr))


def main():
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as tmp:
        deb = build_package(tmp)
        check_flags(tmp, check)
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

#!/usr/bin/env python3
"""The manual pages: every page in man/, as the build fills in its version and date,
formats without a single warning (groff -ww, and man -l in the C locale and in C.UTF-8),
reads the same in both (whatever the UTF-8 page shows beyond ASCII has a stand-in in the C
locale that reads right: a quote, a dash, x for the multiplication sign),
its .TH names the page as its file does and carries the release's date and version (the
top entry of packaging/changelog), every built program has a page, every option a
program's --help names is in its page, and each program's EXIT STATUS tells exactly the
statuses that the end-to-end tests see it end with, and the signals with theirs.

    python3 e2e_man.py BINDIR
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_console import ENDINGS  # noqa: E402  the status a shell sees after each signal
from release import changelog_top  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PROGRAMS = ["veldran", "veldran-cal", "veldran-pdf", "veldran-log"]

# Each program's ways out, as its EXIT STATUS must tell them: the status, and words that
# its entry holds. The end-to-end test that sees the program end so is named beside it.
EXIT_STATUS = {
    "veldran": {
        0: ["normal end", "ESC in a field", "VELDRAN.CFG", "hangs up",  # e2e_session, _startup,
            "--help", "--version"],  # _faults, e2e_options
        1: ["ESC", "load the check"],  # e2e_session, e2e_cycle
        2: ["unknown option", "unexpected argument", "not a terminal", "smaller than 80",
            "printer", "VELDRAN.STK"],  # e2e_options, _console; test_sheet
    },
    "veldran-cal": {
        0: ["PRN", "--help", "--version"],  # e2e_install, e2e_package, e2e_options
        1: ["PRN", "VELDRAN.CFG"],  # e2e_install
        2: ["unknown option", "VELDRAN.STK"],  # e2e_options; test_cal_sheet
    },
    "veldran-pdf": {
        0: ["Every finished job", "--help", "--version"],  # e2e_package, e2e_options
        1: ["could not be read"],
        2: ["command line", "--take"],  # e2e_options
        3: ["--each", "unprinted/"],
    },
    "veldran-log": {
        0: ["read", "--help", "--version"],  # e2e_options
        1: ["damaged"],
        2: ["command line"],
    },
}


# The characters beyond ASCII that a page may show in UTF-8, each with the stand-in that
# man shows in the C locale, which reads the same. Any other (a fraction, a currency sign, a
# letter with a stroke) has none that reads right: the page writes it in figures or words.
STAND_INS = {"\u201c": '"', "\u201d": '"', "\u2018": "'", "\u2019": "'", "\u2010": "-",
             "\u2013": "-", "\u2014": "--", "\u2212": "-", "\u00d7": "x", "\u2192": "->",
             "\u2022": "o"}


def man_page(page, lang):
    """The page as man -l shows it in a locale (LANG alone, as a fresh system sets it):
    its status, text and what man said on the standard error."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update(LANG=lang, MANWIDTH="80")
    run = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, env=env)
    return run.returncode, run.stdout.decode("utf-8", "replace"), run.stderr.decode().strip()


def letters(text):
    """The text without its layout: no blanks, no hyphens, which line breaking moves."""
    return re.sub(r"[\s\-\u2010]", "", text)


def format_warnings(page):
    """What groff and man say about the page, and how the two locales' pages differ;
    empty when all is well."""
    said = []
    run = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True, text=True)
    if run.returncode != 0 or run.stderr:
        said.append("groff: status %d %s" % (run.returncode, run.stderr.strip()))
    if not shutil.which("man"):
        return said + ["man is not installed (tools/deps.sh test installs man-db)"]
    shown = {}
    for lang in ("C", "C.UTF-8"):
        status, shown[lang], err = man_page(page, lang)
        if status != 0 or err:
            said.append("LANG=%s man: status %d %s" % (lang, status, err))
    plain, utf8 = shown["C"], shown["C.UTF-8"]
    beyond = sorted({ch for ch in plain if ord(ch) > 127})
    if beyond:
        said.append("LANG=C man shows %r beyond ASCII" % "".join(beyond))
    lacking = sorted({ch for ch in utf8 if ord(ch) > 127 and ch not in STAND_INS})
    if lacking:
        said.append("shows %s, which has no ASCII stand-in that reads right (LANG=C)" %
                    ", ".join("%r (U+%04X)" % (ch, ord(ch)) for ch in lacking))
    elif letters(plain) != letters("".join(STAND_INS.get(ch, ch) for ch in utf8)):
        said.append("LANG=C and LANG=C.UTF-8 man read differently")
    return said


def title_of(text):
    """Name, section, date and source from the .TH line, as man would show them."""
    m = re.search(r'^\.TH\s+(\S+)\s+(\S+)\s+(\S+)\s+"([^"]*)"', text, re.M)
    return (m.group(1).replace("\\-", "-"),) + m.groups()[1:] if m else None


def exit_statuses(page):
    """The EXIT STATUS section as man shows it: {status: its entry} and the text besides."""
    run = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=2000n", page],
                         capture_output=True, text=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    section = re.search(r"^EXIT STATUS\n(.*?)^\S", run.stdout, re.M | re.S)
    entries, rest = {}, ""
    for line in (section.group(1) if section else "").splitlines():
        m = re.match(r"\s+(\d+)\s+(.*)", line)
        if m:
            entries[int(m.group(1))] = m.group(2)
        else:
            rest += line.strip() + " "
    return entries, rest


def check_exit_status(program, page, failures):
    entries, rest = exit_statuses(page)
    wanted = EXIT_STATUS[program]
    if sorted(entries) != sorted(wanted):
        failures.append("%s(1): EXIT STATUS tells %s, not %s" % (program, sorted(entries),
                                                                 sorted(wanted)))
    for status, words in wanted.items():
        for word in words:
            if word not in entries.get(status, ""):
                failures.append("%s(1): status %d does not say %r" % (program, status, word))
    if program != "veldran":
        return
    for name, how, status in ENDINGS:
        if not isinstance(how, signal.Signals):
            continue
        told = entries.get(status, "") if status < 128 else rest
        if name not in told or (status >= 128 and str(status) not in told):
            failures.append("veldran(1): EXIT STATUS does not tell %s and its %d" % (name, status))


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
        check_exit_status(program, os.path.join(bindir, "man", program + ".1"), failures)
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

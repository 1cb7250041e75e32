"""e2e_demo.py — make run's demo folder in a real terminal: tools/demo.sh clears the
program's own files out of the folder, puts the sample configuration in, starts the check
writer there (so the first-use prompt shows) and says where the folder is at the end.

    python3 e2e_demo.py BINDIR
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, check, failures  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BINDIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def demo_run():
    folder = tempfile.mkdtemp(prefix="veldran-e2e-demo-")
    # What an earlier demo run left behind, and a file of the user's own.
    for name, data in [("RETURN.ADR", b"Old Name\r\n\r\n\r\n"), ("CHECK.LOG", b"old\r\n"),
                       ("PRN", b"old job\033E"), ("PRN.printed", b"old job\033E"),
                       ("PRN.unfinished", b"\033&a1"), ("CHECK.VOID", b"101\r\n"),
                       ("VELDRAN.CFG", b"0 0 0"), ("notes", b"keep")]:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    os.mkdir(os.path.join(folder, "unprinted"))
    with open(os.path.join(folder, "unprinted", "page-1.pdf"), "wb") as f:
        f.write(b"%PDF-1.5")
    script = os.path.join(ROOT, "tools", "demo.sh")
    with Term(["sh", script, BINDIR, folder], ROOT, cols=80, rows=25) as t:
        check(t.wait_for("Please enter your name and address on three lines.", timeout=10),
              "first-use prompt: %r" % t.screen())
        check(read(os.path.join(folder, "VELDRAN.CFG")) ==
              read(os.path.join(ROOT, "sample", "VELDRAN.CFG")), "sample configuration")
        gone = ["CHECK.LOG", "CHECK.VOID", "PRN", "PRN.printed", "PRN.unfinished", "unprinted"]
        check(not any(os.path.exists(os.path.join(folder, name)) for name in gone),
              "old log, voids and printer output gone")
        check(read(os.path.join(folder, "notes")) == b"keep", "other files kept")
        for line in ["Jo Doe", "1 Main St", "Springfield 12345"]:
            t.type(line)
            t.send("Enter")
        check(t.wait_for("Press any key"), "key wait after the address")
        t.type("x")
        check(t.wait_for("BEGINNING BALANCE"), "the run goes on to the balance")
        t.send("Escape")
        check(t.wait_exit() == 0, "exit status of the demo")
        check(t.wait_for("Demo folder: " + os.path.realpath(folder)),
              "says where the folder is: %r" % t.screen())
    check(read(os.path.join(folder, "RETURN.ADR")) == b"Jo Doe\r\n1 Main St\r\nSpringfield 12345\r\n",
          "RETURN.ADR from the first-use prompt")
    shutil.rmtree(folder)


demo_run()
print("%d failure(s)" % len(failures) if failures else "all demo checks passed")
sys.exit(1 if failures else 0)

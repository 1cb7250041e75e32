"""e2e_demo.py — make run's demo folder in a real terminal: tools/demo.sh clears the
program's own files out of the folder, puts the sample configuration in, starts the check
writer there (so the first-use prompt shows) and says where the folder is once it ends, with
status 0 for each way the user leaves it, so that make says nothing of an error.

    python3 e2e_demo.py BINDIR
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, run_tests  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BINDIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def demo_folder():
    """A folder with what an earlier demo run left behind, and a file of the user's own."""
    folder = tempfile.mkdtemp(prefix="veldran-e2e-demo-")
    for name, data in [("RETURN.ADR", b"Old Name\r\n\r\n\r\n"), ("CHECK.LOG", b"old\r\n"),
                       ("PRN", b"old job\033E"), ("PRN.printed", b"old job\033E"),
                       ("PRN.unfinished", b"\033&a1"), ("CHECK.VOID", b"101\r\n"),
                       ("CHECK.JOBS", b"2027-01-04 09:00:00\tchecks\t0\t9\r\n"),
                       ("CHECK.JOBS.lock", b""), ("CHECK.JOBS.live", b""),
                       ("VELDRAN.CFG", b"0 0 0"), ("notes", b"keep")]:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    os.mkdir(os.path.join(folder, "unprinted"))
    with open(os.path.join(folder, "unprinted", "page-1.pdf"), "wb") as f:
        f.write(b"%PDF-1.5")
    return folder


def demo(leave):
    """Runs the demo to the first-use prompt, leaves it as leave(t) does, and gives the
    status, the screen after the end and the folder's RETURN.ADR (None when there is none)."""
    folder = demo_folder()
    try:
        with Term(["sh", os.path.join(ROOT, "tools", "demo.sh"), BINDIR, folder], ROOT) as t:
            assert t.wait_for("Please enter your name and address on three lines.", timeout=10), \
                t.screen()
            assert read(os.path.join(folder, "VELDRAN.CFG")) == \
                read(os.path.join(ROOT, "sample", "VELDRAN.CFG")), "sample configuration"
            gone = ["CHECK.LOG", "CHECK.VOID", "CHECK.JOBS", "CHECK.JOBS.lock",
                    "CHECK.JOBS.live", "PRN", "PRN.printed", "PRN.unfinished", "unprinted"]
            assert not any(os.path.exists(os.path.join(folder, n)) for n in gone), \
                "old log, voids and printer output gone"
            assert read(os.path.join(folder, "notes")) == b"keep", "other files kept"
            leave(t)
            status = t.wait_exit()
            t.wait_for("PRN as a PDF")
            shown = "\n".join(row.rstrip() for row in t.screen())
        address = os.path.join(folder, "RETURN.ADR")
        return (status, shown, os.path.realpath(folder),
                read(address) if os.path.exists(address) else None)
    finally:
        shutil.rmtree(folder)


def esc_in_a_field(t):
    for line in ["Jo Doe", "1 Main St", "Springfield 12345"]:
        t.type(line)
        t.send("Enter")
    assert t.wait_for("Press any key"), t.screen()
    t.type("x")
    assert t.wait_for("BEGINNING BALANCE"), t.screen()
    t.send("Escape")


def ctrl_c_at_the_address(t):
    t.type("Jo Doe")
    t.send("C-c")


# Each way out: the demo's status (what make sees) and the folder told under the screen.
def test_every_way_out_ends_well_and_tells_the_folder():
    for leave, address in [(esc_in_a_field, b"Jo Doe\r\n1 Main St\r\nSpringfield 12345\r\n"),
                           (ctrl_c_at_the_address, None)]:
        status, shown, folder, kept = demo(leave)
        assert status == 0, "%s: status %d\n%s" % (leave.__name__, status, shown)
        assert "Demo folder: " + folder in shown, "%s:\n%s" % (leave.__name__, shown)
        # A command of the note is a line of its own, unbroken where it fits 80 columns.
        command = os.path.join(BINDIR, "veldran-cal")
        assert len(command) > 76 or "\n    %s\n" % command in shown, shown
        assert kept == address, "%s: RETURN.ADR %r" % (leave.__name__, kept)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

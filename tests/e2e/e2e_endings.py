"""e2e_endings.py — a check cut off on the printer, then every way the run can end, and the
next run's first check read back from PRN through the PDF bridge: whatever ended the first
run, the next check prints on a page of its own, never over the spoiled one. A run that can
still write sends the reset that ends the fragment on its way out; after one that could not
(SIGKILL), or when the bridge kept the fragment from a take, the next run sends it before
its first job.

    python3 e2e_endings.py BINDIR
"""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, run_tests  # noqa: E402
from e2e_faults import BINARY, RESET, FaultRun, bridge, limited  # noqa: E402
from e2e_session import ESC, RENT, WATER, job  # noqa: E402

NOT_READY = "PRINTER NOT READY (File too large). R = RETRY, OTHER KEY = CANCEL"
# Cut past both amounts: the fragment prints the date, the payee and the amount, and a
# check printed onto it would share its page.
CUT = 118
FRAGMENT = job(*WATER)[:CUT]
assert FRAGMENT.endswith("52/100 *" + ESC + "&a29R" + ESC + "&a8CWATER")


class NextRun(FaultRun):
    """A plain run in the folder that the first one left."""

    def __init__(self, folder):
        self.folder = folder
        self.t = Term([BINARY], folder)
        self.expect("BEGINNING BALANCE")
        self.t.type("500.00")
        self.t.send("Enter")


def killed(sig):
    """The disk has room again, and sig ends the run: a hang-up as ESC does, with 0."""
    def end(r):
        r.lift_limit()
        os.kill(r.t.pid(), sig)
        return 0 if sig == signal.SIGHUP else 128 + sig
    return end


def cancelled_then(last):
    """The check given up while the disk is still full, so its reset cannot go; then the
    disk has room again and last ends the run."""
    def end(r):
        r.t.type("n")
        r.key("PRINT ANOTHER CHECK?", "y")
        r.expect("ENTER CHECK NUMBER")
        r.lift_limit()
        return last(r)
    return end


def escape_in_a_field(r):
    r.t.send("Escape")
    return 0


def escape_at_the_load_panel(r):
    r.enter_check("LANDLORD", "600.00", "")
    r.key("IS EVERYTHING CORRECT?", "y")
    r.key("DO YOU WANT TO PRINT THE CHECK?", "y")
    r.expect("PRESS LOAD KEYS")
    r.t.send("Escape")
    return 1


# (what, how the first run ends once the printer is not ready, what PRN holds after it)
ENDINGS = [
    ("a hang-up at the printer's prompt", killed(signal.SIGHUP), FRAGMENT + RESET),
    ("SIGTERM at the printer's prompt", killed(signal.SIGTERM), FRAGMENT + RESET),
    ("SIGINT at the printer's prompt", killed(signal.SIGINT), FRAGMENT + RESET),
    ("SIGQUIT at the printer's prompt", killed(signal.SIGQUIT), FRAGMENT + RESET),
    ("ESC in a field after a cancelled check", cancelled_then(escape_in_a_field),
     FRAGMENT + RESET),
    ("ESC at the load panel of a later check", cancelled_then(escape_at_the_load_panel),
     FRAGMENT + RESET),
    ("a hang-up in a field after a cancelled check", cancelled_then(killed(signal.SIGHUP)),
     FRAGMENT + RESET),
    ("SIGTERM in a field after a cancelled check", cancelled_then(killed(signal.SIGTERM)),
     FRAGMENT + RESET),
    ("SIGKILL at the printer's prompt: the next run ends it", killed(signal.SIGKILL), FRAGMENT),
]


def pages(folder, name):
    """The PNG pages that the bridge makes of the file name in folder."""
    status, said = bridge(folder, "--png", name + ".png", name)
    assert status == 0, (status, said)
    out = os.path.join(folder, name + ".png")
    found = []
    for page in sorted(os.listdir(out)):
        with open(os.path.join(out, page), "rb") as f:
            found.append(f.read())
    return found


def alone(r, name, data):
    with open(r.path(name), "wb") as f:
        f.write(data.encode("latin-1"))
    return pages(r.folder, name)


def print_rent(folder):
    """The next run: one check, printed, and the run ended as usual."""
    n = NextRun(folder)
    n.enter_check("LANDLORD", "600.00", "")
    n.print_it()
    n.end()
    n.t.close()


def first_run_cut_off():
    r = FaultRun(limited(CUT))
    r.enter_check("CITY WATER", "46.52", "WATER BILL")
    r.print_it()
    r.expect(NOT_READY)
    assert r.read("PRN") == FRAGMENT, repr(r.read("PRN"))
    return r


def test_every_ending_leaves_the_next_runs_check_on_a_page_of_its_own():
    failures = []
    for what, end, left in ENDINGS:
        r = first_run_cut_off()
        try:
            status = end(r)
            got = r.t.wait_exit(timeout=10)
            if got != status:
                failures.append("%s: status %d, not %d" % (what, got, status))
            if r.read("PRN") != left:
                failures.append("%s: PRN holds %r" % (what, r.read("PRN")))
            r.t.close()
            print_rent(r.folder)
            if r.read("PRN") != FRAGMENT + RESET + job(*RENT):
                failures.append("%s: then PRN holds %r" % (what, r.read("PRN")))
            want = alone(r, "spoiled", FRAGMENT + RESET) + alone(r, "rent", job(*RENT))
            if pages(r.folder, "PRN") != want:
                failures.append("%s: the bridge does not read two pages, the second the "
                                "check alone" % what)
            if r.read("CHECK.LOG") is None or "CITY WATER" in r.read("CHECK.LOG"):
                failures.append("%s: CHECK.LOG holds %r" % (what, r.read("CHECK.LOG")))
        finally:
            r.close()
    assert not failures, "\n".join(failures)


# The bridge took PRN while the first run waited to retry, and kept the fragment for the next
# take; that run died. The next run's first job begins with the reset that ends it, and the
# next take reads the two as the spoiled page and the check.
def test_a_fragment_the_bridge_kept_is_ended_by_the_next_runs_first_job():
    r = first_run_cut_off()
    try:
        status, said = bridge(r.folder, "--take", "PRN", "early.pdf")
        assert status == 1 and "kept in PRN.unfinished" in said, (status, said)
        os.kill(r.t.pid(), signal.SIGKILL)
        r.t.wait_exit()
        r.t.close()
        assert r.read("PRN") is None and r.read("PRN.unfinished") == FRAGMENT
        print_rent(r.folder)
        assert r.read("PRN") == RESET + job(*RENT), repr(r.read("PRN"))
        status, said = bridge(r.folder, "--take", "--png", "taken", "PRN", "checks.pdf")
        assert status == 0 and "2 jobs converted" in said, (status, said)
        assert r.read("PRN.unfinished") is None
        want = alone(r, "spoiled", FRAGMENT + RESET) + alone(r, "rent", job(*RENT))
        got = [r.read("taken/" + p).encode("latin-1") for p in sorted(os.listdir(r.path("taken")))]
        assert got == want, "the take does not read two pages, the second the check alone"
    finally:
        r.close()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

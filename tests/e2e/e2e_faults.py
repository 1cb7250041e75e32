"""e2e_faults.py — faults injected into whole runs in a real terminal, and what the files
hold afterwards, byte for byte: a disk that fills up in the middle of a print job or of a
log line (a file size limit, lifted from outside with prlimit; the program ignores SIGXFSZ), a
printer pipe whose reader has stopped reading, and a hang-up or SIGTERM while the program
waits for that printer; and the PDF bridge taking PRN while a cut-off job waits to be sent
again. No check is printed twice, every printed check is logged once and whole, and the
closing screen says what happened.

    python3 e2e_faults.py BINDIR
"""

import fcntl
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, run_tests  # noqa: E402
from e2e_session import DATE, ESC, LAYOUT, RENT, WATER, Run, job, log_line  # noqa: E402

BINDIR = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
BINARY = os.path.join(BINDIR, "veldran")
SHORT_WAIT = os.path.join(BINDIR, "veldran-short-wait")  # gives a printer up after 1.5 s
BRIDGE = os.path.join(BINDIR, "veldran-pdf")

# Runs argv[2:] with files limited to argv[1] bytes, and SIGXFSZ at its default action (which
# Python ignores for itself): the program ignores it, so that a write past the limit fails
# with EFBIG.
LIMITED = ("import os, resource, signal, sys\n"
           "signal.signal(signal.SIGXFSZ, signal.SIG_DFL)\n"
           "resource.setrlimit(resource.RLIMIT_FSIZE, (int(sys.argv[1]), resource.RLIM_INFINITY))\n"
           "os.execv(sys.argv[2], sys.argv[2:])\n")

PITCH, RESET = ESC + "(s10H", ESC + "E"
WATER_LOG = log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL")
CLOSING = " " * 13 + "%s" + " " * 15
ALL_WRITTEN = CLOSING % "Current entries have been written to CHECK.LOG file."
SOME_NOT_WRITTEN = CLOSING % "Some entries could NOT be written to CHECK.LOG file."


class FaultRun(Run):
    """A run in a fresh folder as in e2e_session, started through argv; before it starts,
    prepare(folder) may put files in place."""

    def __init__(self, argv, prepare=None):
        self.folder = tempfile.mkdtemp(prefix="veldran-e2e-faults-")
        with open(self.path("VELDRAN.CFG"), "w") as f:
            f.write(LAYOUT)
        with open(self.path("RETURN.ADR"), "wb") as f:
            f.write(b"JO DOE\r\n1 MAIN ST\r\nTOWN\r\n")
        if prepare:
            prepare(self)
        self.t = Term(argv, self.folder)
        self.expect("BEGINNING BALANCE")
        self.t.type("500.00")
        self.t.send("Enter")

    def lift_limit(self):
        unlimited = (resource.RLIM_INFINITY, resource.RLIM_INFINITY)
        resource.prlimit(self.t.pid(), resource.RLIMIT_FSIZE, unlimited)

    def wait_file(self, name, size, timeout=5):
        end = time.monotonic() + timeout
        while len(self.read(name) or "") < size and time.monotonic() < end:
            time.sleep(0.05)
        return self.read(name)

    def end(self, status=0):
        self.key("PRINT ANOTHER CHECK?", "n")
        self.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "n")
        got = self.t.wait_exit()
        assert got == status, got

    def closing_line(self):
        assert self.t.cell(14, 3)[1:] == (15, 0), self.t.cell(14, 3)
        return self.t.screen()[2]


def limited(limit, binary=BINARY):
    return [sys.executable, "-c", LIMITED, str(limit), binary]


CUT = 20  # inside the date's column command: ESC & a 1 | 2 C
FRAGMENT = job(*WATER)[:CUT]
assert FRAGMENT.endswith(ESC + "&a1")


def test_a_check_cut_off_and_retried_is_printed_once_on_its_fragment():
    r = FaultRun(limited(CUT))
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("PRINTER NOT READY (File too large). R = RETRY, OTHER KEY = CANCEL")
        assert r.read("PRN") == FRAGMENT, repr(r.read("PRN"))
        r.lift_limit()
        r.t.type("r")
        r.end()
        assert r.read("PRN") == FRAGMENT + PITCH + job(*WATER), repr(r.read("PRN"))
        assert r.read("CHECK.LOG") == WATER_LOG, repr(r.read("CHECK.LOG"))
        assert r.closing_line() == ALL_WRITTEN
    finally:
        r.close()


def bridge(folder, *args):
    """veldran-pdf run in folder: its exit status and what it said."""
    p = subprocess.run([BRIDGE] + list(args), cwd=folder, capture_output=True, text=True,
                       timeout=60)
    return p.returncode, p.stderr


# Cut past both amounts: the fragment alone would be a check with its date, payee and
# amounts. Taken while the program waits to retry, it waits in PRN.unfinished; the next
# take puts the retry onto it, and the check comes out once, as it does alone.
def test_a_take_while_the_printer_is_not_ready_prints_the_check_once():
    cut = 118
    fragment = job(*WATER)[:cut]
    assert fragment.endswith("52/100 *" + ESC + "&a29R" + ESC + "&a8CWATER")
    r = FaultRun(limited(cut))
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("PRINTER NOT READY (File too large)")
        status, said = bridge(r.folder, "--take", "PRN", "early.pdf")
        assert status == 1, (status, said)
        assert "nothing was printed" in said, said
        assert ("veldran-pdf: job 1 is not finished; kept in PRN.unfinished for the next "
                "--take\n") in said, said
        assert r.read("PRN.unfinished") == fragment
        assert r.read("PRN") is None and r.read("PRN.printed") is None
        assert not os.path.exists(r.path("early.pdf"))
        r.lift_limit()
        r.t.type("r")
        r.end()
        assert r.read("PRN") == PITCH + job(*WATER), repr(r.read("PRN"))
        status, said = bridge(r.folder, "--take", "--png", "taken", "PRN", "checks.pdf")
        assert status == 0, (status, said)
        assert "veldran-pdf: 1 job converted into checks.pdf\n" in said, said
        assert "not finished" not in said, said
        assert r.read("PRN.printed") == fragment + PITCH + job(*WATER)
        assert r.read("PRN.unfinished") is None and r.read("PRN") is None
        with open(r.path("alone"), "wb") as f:
            f.write(job(*WATER).encode("latin-1"))
        assert bridge(r.folder, "--png", "alone.png", "alone")[0] == 0
        assert sorted(os.listdir(r.path("taken"))) == ["page-0001.png"]
        assert r.read("taken/page-0001.png") == r.read("alone.png/page-0001.png")
        assert r.read("CHECK.LOG") == WATER_LOG
    finally:
        r.close()


# The reset goes out as the user cancels, not with a later job: the run may end first.
def test_a_cancelled_fragment_is_reset_at_once():
    r = FaultRun(limited(CUT))
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("PRINTER NOT READY (File too large)")
        r.lift_limit()
        r.t.type("n")
        r.expect("PRINT ANOTHER CHECK?")
        assert r.wait_file("PRN", CUT + 2) == FRAGMENT + RESET, repr(r.read("PRN"))
        r.expect("Balance: $500.00")  # the booking undone
        r.end()
        assert r.read("PRN") == FRAGMENT + RESET, repr(r.read("PRN"))
        assert r.read("CHECK.LOG") is None
    finally:
        r.close()


# CHECK.LOG has room for 64 bytes of the 101 of the first check's line.
def test_a_log_line_the_disk_cannot_take_is_not_left_in_part():
    old = "OLD LINE\r\n" * 100

    def old_log(r):
        with open(r.path("CHECK.LOG"), "w", newline="") as f:
            f.write(old)

    r = FaultRun(limited(len(old) + 64), prepare=old_log)
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("CHECK.LOG NOT WRITTEN (File too large). NOTE THIS CHECK!")
        assert r.read("CHECK.LOG") == old
        r.lift_limit()
        r.t.type(" ")
        r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check("LANDLORD", "600.00", "", number="1001")
        r.print_it()
        r.end()
        assert r.read("CHECK.LOG") == old + log_line("1001", DATE, "LANDLORD", "600.00", ""), \
            repr(r.read("CHECK.LOG")[len(old):])
        assert r.read("PRN") == job(*WATER) + job(*RENT)
        assert r.closing_line() == SOME_NOT_WRITTEN, r.closing_line()
    finally:
        r.close()


class StalledPipe:
    """PRN a named pipe whose reader holds it open and reads nothing, filled to the brim."""

    def __init__(self, r):
        os.mkfifo(r.path("PRN"))
        self.reader = os.open(r.path("PRN"), os.O_RDONLY | os.O_NONBLOCK)
        stuffing = os.open(r.path("PRN"), os.O_WRONLY | os.O_NONBLOCK)
        self.size = fcntl.fcntl(stuffing, fcntl.F_SETPIPE_SZ, 4096)
        os.write(stuffing, b"x" * self.size)
        os.close(stuffing)

    def take(self):
        """Everything in the pipe now."""
        data = b""
        while True:
            try:
                chunk = os.read(self.reader, 65536)
            except BlockingIOError:
                return data.decode("latin-1")
            if not chunk:
                return data.decode("latin-1")
            data += chunk

    def close(self):
        os.close(self.reader)


def test_a_stalled_printer_is_not_ready_and_the_retry_prints_the_check_once():
    pipes = []
    r = FaultRun([SHORT_WAIT], prepare=lambda r: pipes.append(StalledPipe(r)))
    pipe = pipes[0]
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("PRINTER NOT READY (Timer expired). R = RETRY, OTHER KEY = CANCEL", timeout=10)
        assert pipe.take() == "x" * pipe.size  # nothing of the job went in
        r.t.type("r")
        r.key("PRINT ANOTHER CHECK?", "n")
        assert pipe.take() == job(*WATER)
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "n")
        assert r.t.wait_exit() == 0
        assert r.read("CHECK.LOG") == WATER_LOG
    finally:
        pipe.close()
        r.close()


# The program as it ships waits 30 s for the printer; a signal ends that wait at once.
def test_a_hang_up_or_sigterm_ends_a_printer_wait():
    for sig, status in ((signal.SIGHUP, 0), (signal.SIGTERM, 128 + signal.SIGTERM)):
        pipes = []
        r = FaultRun([BINARY], prepare=lambda r: pipes.append(StalledPipe(r)))
        try:
            r.enter_check("CITY WATER", "46.52", "WATER BILL")
            r.print_it()
            time.sleep(0.5)  # the job is waiting for the pipe now
            assert not r.t.dead()
            os.kill(r.t.pid(), sig)
            got = r.t.wait_exit(timeout=5)
            assert got == status, (sig, got)
            assert r.read("CHECK.LOG") is None
        finally:
            pipes[0].close()
            r.close()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

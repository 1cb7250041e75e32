"""e2e_print.py — printing through the print service, with a print service and printers of
our own (print_rig.py): a check is recorded in CHECK.LOG only once the service says that it
was printed; a refused, failed, stopped, abandoned or vanished job gives PRINTER NOT READY,
leaves no trace, and is cancelled so that it never prints later."""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_session import DATE, LAYOUT, RENT, WATER, Run, job, log_line  # noqa: E402
from harness import Term, run_tests  # noqa: E402
from print_rig import Rig  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
VELDRAN = os.path.join(BUILD, "veldran")
CAL = os.path.join(BUILD, "veldran-cal")
BRIDGE = os.path.join(BUILD, "veldran-pdf")
ESC = "\033"
rig = None
WATER_LOG = log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL")


class PrintRun(Run):
    """A run of the check writer with printer options, in the rig's print service."""

    def __init__(self, *args, stock=None):
        self.folder = tempfile.mkdtemp(prefix="veldran-e2e-print-")
        with open(self.path("VELDRAN.CFG"), "w") as f:
            f.write(LAYOUT)
        if stock is not None:
            with open(self.path("VELDRAN.STK"), "w") as f:
                f.write(stock)
        with open(self.path("RETURN.ADR"), "wb") as f:
            f.write(b"JO DOE\r\n1 MAIN ST\r\nTOWN\r\n")
        env = {"CUPS_SERVER": "localhost:%d" % rig.cups_port} if rig.cups_port else {}
        self.t = Term([VELDRAN, *args], self.folder, env=env)
        self.expect("BEGINNING BALANCE")
        self.t.type("500.00")
        self.t.send("Enter")

    def water(self):
        self.enter_check("CITY WATER", "46.52", "WATER BILL")
        self.print_it()

    def not_ready(self, timeout=10):
        """The reason in the parentheses of PRINTER NOT READY."""
        self.expect("PRINTER NOT READY", timeout)
        bar = "".join(self.t.screen()[21:24])
        found = re.search(r"PRINTER NOT READY \((.*)\)\. R = RETRY", bar)
        assert found, bar
        return found.group(1)

    def log(self):
        return self.read("CHECK.LOG") or ""


def wait_until(what, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        if what():
            return True
        time.sleep(0.1)
    return False


def states(queue):
    """The states of the queue's jobs; the service forgets the name of a cancelled one."""
    return [state for _, state in rig.job_states(rig.queue_uri(queue))]


def words(pdf_bytes):
    """Each word of a PDF with its box, in points, as pdftotext reads it."""
    with tempfile.NamedTemporaryFile(suffix=".pdf") as f:
        f.write(pdf_bytes)
        f.flush()
        html = subprocess.run(["pdftotext", "-bbox", f.name, "-"], stdout=subprocess.PIPE,
                              check=True).stdout.decode()
    boxes = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">'
                       r'([^<]*)</word>', html)
    return [(w, round(float(x), 1), round(float(y), 1)) for x, y, w in boxes]


def bridge_pdf(pcl, *options):
    """The PDF file that veldran-pdf makes of a job."""
    folder = tempfile.mkdtemp(prefix="veldran-e2e-bridge-")
    with open(os.path.join(folder, "PRN"), "wb") as f:
        f.write(pcl.encode("latin-1"))
    out = os.path.join(folder, "out.pdf")
    subprocess.run([BRIDGE, *options, os.path.join(folder, "PRN"), out], check=True,
                   stderr=subprocess.DEVNULL)
    return out


def bridge_words(pcl, *options):
    """The words of the page that veldran-pdf makes of the same job."""
    with open(bridge_pdf(pcl, *options), "rb") as f:
        return words(f.read())


def test_a_pdf_printer_gets_one_pdf_per_check_placed_as_the_bridge_places_it():
    pdf = rig.printer("pdfonly", "application/pdf")
    r = PrintRun("--printer", pdf.uri)
    try:
        r.water()
        r.expect("Balance: $453.48 ")
        r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check("LANDLORD", "600.00", "", number="1001")
        r.print_it()
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "n")
        assert r.t.wait_exit() == 0
        docs = pdf.documents()
        assert len(docs) == 2, len(docs)
        assert all(d.startswith(b"%PDF") for d in docs)
        assert words(docs[0]) == bridge_words(job(*WATER))
        assert words(docs[1]) == bridge_words(job(*RENT))
        assert r.log() == WATER_LOG + log_line("1001", *RENT[:3], RENT[4])
        assert rig.job_states(pdf.uri) == [("check 1", "completed"), ("check 1001", "completed")]
        assert r.read("PRN") is None
    finally:
        r.close()
    a4 = PrintRun("--printer", pdf.uri, "--paper", "a4")
    try:
        a4.water()
        a4.key("PRINT ANOTHER CHECK?", "n")
        a4.key("LIST OF CHECKS", "n")
        assert a4.t.wait_exit() == 0
        assert words(pdf.documents()[2]) == bridge_words(job(*WATER), "--paper", "a4")
    finally:
        a4.close()


def sheet_job(place, balance):
    """The job of WATER at a place of a legal sheet of three, 44 rows apart, with a balance
    stub at row 140."""
    down = 44 * (place - 1)
    date, payee, dollars, words_, memo = WATER
    return (ESC + "&l3A" + ESC + "&l0L" + ESC + "&l12D" +
            ESC + "&a%dR" % (5 + down) + ESC + "&a12C" + date +
            ESC + "&a%dR" % (12 + down) + ESC + "&a10C" + payee + ESC + "&a62C" + dollars +
            ESC + "&a%dR" % (17 + down) + ESC + "&a5C" + words_ +
            ESC + "&a%dR" % (29 + down) + ESC + "&a8C" + memo +
            ESC + "&a140R" + ESC + "&a62C" + balance + ESC + "E")


def test_checks_on_a_sheet_of_three_go_to_each_place_in_turn_on_the_stocks_paper():
    pdf = rig.printer("sheet", "application/pdf")
    r = PrintRun("--printer", pdf.uri, stock="sheet 3 44\npaper legal\nstub balance 140 60\n")
    try:
        for place, balance in ((1, "453.48"), (2, "406.96"), (3, "360.44")):
            r.enter_check("CITY WATER", "46.52", "WATER BILL")
            r.key("IS EVERYTHING CORRECT?", "y")
            r.key("DO YOU WANT TO PRINT THE CHECK?", "y")
            r.expect("PLACE %d OF 3: LOAD" % place)
            r.t.type(" ")
            r.key("PRINT ANOTHER CHECK?", "y" if place < 3 else "n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        docs = pdf.documents()
        assert len(docs) == 3, len(docs)
        for place, (doc, balance) in enumerate(zip(docs, ("453.48", "406.96", "360.44")), 1):
            assert b"612 1008" in doc, "place %d: not a legal page" % place
            assert words(doc) == bridge_words(sheet_job(place, balance)), place
        assert r.read("VELDRAN.POS") == "1\r\n"
        assert r.log() == "".join(log_line(str(n), DATE, "CITY WATER", "46.52", "WATER BILL")
                                  for n in (1, 2, 3)), r.log()
    finally:
        r.close()
    # Another paper than the stock's is refused before the screen is taken.
    with tempfile.TemporaryDirectory(prefix="veldran-e2e-print-") as folder:
        for name, text in (("VELDRAN.CFG", LAYOUT), ("VELDRAN.STK", "paper legal\n")):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        ran = subprocess.run([VELDRAN, "--printer", pdf.uri, "--paper", "a4"], cwd=folder,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
        assert ran.returncode == 2 and ran.stderr == (
            "veldran: --paper a4: VELDRAN.STK is for legal paper\n"), ran


def test_a_pcl_printer_and_a_raw_queue_get_the_jobs_bytes_exactly():
    pcl = rig.printer("pcl", "application/vnd.hp-pcl")
    raw = rig.raw_queue("raw")
    for dest, received in ((pcl.uri, pcl.documents), ("raw", raw.received)):
        r = PrintRun("--printer", dest)
        try:
            r.water()
            r.key("PRINT ANOTHER CHECK?", "n")
            r.key("LIST OF CHECKS", "y")
            assert r.t.wait_exit() == 0
            assert wait_until(lambda: len(received()) == 2), (dest, received())
            got = [d.decode("latin-1") for d in received()]
            assert got[0] == job(*WATER), (dest, got[0])
            assert got[1].endswith("1 CHECKS WERE PRINTED THIS SESSION TOTALING $46.52" + ESC + "E")
            assert r.log() == WATER_LOG
        finally:
            r.close()


def test_a_queue_that_refuses_jobs_then_takes_them_again_prints_the_check_once():
    pdf = rig.printer("refusing", "application/pdf")
    rig.queue("refusing", pdf.uri)
    rig.reject("refusing", "Closed for the day")
    r = PrintRun("--printer", "refusing")
    try:
        r.water()
        assert r.not_ready() == "Closed for the day"
        assert r.log() == ""
        r.expect("Balance: $453.48 ")  # booked while the check waits to be printed
        rig.admin("cupsaccept", "refusing")
        r.t.type("r")
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        assert r.log() == WATER_LOG
        # The refused job was never made: one job in all, done, and one sheet.
        assert wait_until(lambda: states("refusing") == ["completed"]), states("refusing")
        assert rig.job_states(pdf.uri) == [("check 1", "completed")]
        assert len(pdf.documents()) == 1
    finally:
        r.close()


def test_a_job_that_the_printer_aborts_is_not_ready_and_its_cancel_restores_the_balance():
    broken = rig.printer("aborting", "application/pdf", command="/bin/false")
    r = PrintRun("--printer", broken.uri)
    try:
        r.water()
        assert r.not_ready()
        r.t.type("r")  # a new job, which fails too
        assert wait_until(lambda: len(rig.job_states(broken.uri)) == 2)
        r.not_ready()
        r.t.type("x")
        r.expect("PRINT ANOTHER CHECK?")
        r.expect("Balance: $500.00 ")
        r.t.type("n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        assert r.log() == ""
        assert rig.job_states(broken.uri) == [("check 1", "aborted"), ("check 1", "aborted")]
    finally:
        r.close()


def test_a_stopped_queue_and_a_cancel_leave_the_job_cancelled_and_nothing_recorded():
    pdf = rig.printer("stopped", "application/pdf")
    rig.queue("stopped", pdf.uri)
    rig.disable("stopped")
    r = PrintRun("--printer", "stopped", "--printer-timeout", "5")
    try:
        r.water()
        assert r.not_ready(timeout=15)
        r.t.type("n")
        r.expect("PRINT ANOTHER CHECK?")
        r.expect("Balance: $500.00 ")
        assert states("stopped") == ["canceled"]
        # It never prints later: a job sent after it through the queue, enabled again, is
        # the only one that reaches the printer.
        rig.admin("cupsenable", "stopped")
        probe = bridge_pdf(job(*RENT))
        rig.admin("lp", "-d", "stopped", "-t", "probe", probe)
        assert wait_until(lambda: states("stopped") == ["canceled", "completed"], 20), \
            states("stopped")
        assert rig.job_states(pdf.uri) == [("probe", "completed")]
        assert len(pdf.documents()) == 1
        r.t.type("n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        assert r.log() == ""
    finally:
        r.close()


def test_a_job_held_at_the_queue_is_not_ready_and_is_cancelled_when_given_up():
    pdf = rig.printer("holding", "application/pdf")
    rig.queue("holding", pdf.uri)
    rig.admin("lpadmin", "-p", "holding", "-o", "job-hold-until-default=indefinite")
    r = PrintRun("--printer", "holding")
    try:
        r.water()
        assert r.not_ready()
        r.t.type("n")
        r.expect("Balance: $500.00 ")
        assert states("holding") == ["canceled"]
        assert r.log() == ""
    finally:
        r.close()


def test_a_printer_that_goes_away_in_the_middle_of_a_run():
    pdf = rig.printer("leaving", "application/pdf")
    r = PrintRun("--printer", pdf.uri)
    try:
        r.water()
        r.key("PRINT ANOTHER CHECK?", "y")
        rig.stop(pdf.proc)
        r.enter_check("LANDLORD", "600.00", "")
        r.print_it()
        assert r.not_ready()
        r.t.type("n")
        r.expect("Balance: $453.48 ")
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        assert r.log() == WATER_LOG
    finally:
        r.close()
    # Through a queue the job stays "processing" for good: only the timeout ends the wait.
    gone = rig.printer("gone", "application/pdf")
    rig.queue("gone", gone.uri)
    rig.stop(gone.proc)
    r = PrintRun("--printer", "gone", "--printer-timeout", "5")
    try:
        r.water()
        started = time.time()
        r.expect("PRINTING THE CHECK. PLEASE WAIT.")
        r.not_ready(timeout=20)
        assert time.time() - started >= 4
        r.t.type("n")
        r.expect("Balance: $500.00 ")
        assert wait_until(lambda: states("gone") == ["canceled"])
        assert r.log() == ""
    finally:
        r.close()


def test_escape_or_sigterm_during_the_wait_cancels_the_job():
    slow = rig.printer("slow", "application/pdf", command=None)  # 7 to 15 s a job
    r = PrintRun("--printer", slow.uri)
    try:
        r.water()
        r.expect("PRINTING THE CHECK. PLEASE WAIT.")
        r.t.type("x")  # dropped
        r.t.send("Escape")
        r.expect("PRINT ANOTHER CHECK?")
        r.expect("Balance: $500.00 ")
        # A job being printed is cancelled once the printer has stopped it.
        assert wait_until(lambda: rig.job_states(slow.uri) == [("check 1", "canceled")], 20)
        r.t.type("y")
        r.water()
        r.expect("PRINTING THE CHECK. PLEASE WAIT.")
        os.kill(r.t.pid(), signal.SIGTERM)
        assert wait_until(r.t.dead)
        assert wait_until(lambda: rig.job_states(slow.uri)[1:] == [("check 2", "canceled")],
                          20), rig.job_states(slow.uri)
        assert r.log() == ""
    finally:
        r.close()


def test_the_destination_at_start_up_and_the_options():
    folder = tempfile.mkdtemp(prefix="veldran-e2e-print-")
    with open(os.path.join(folder, "VELDRAN.CFG"), "w") as f:
        f.write(LAYOUT)

    def run(*args, env=None):
        return subprocess.run([VELDRAN, *args], cwd=folder, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=dict(os.environ, **(env or {})),
                              stdin=subprocess.DEVNULL, text=True, timeout=60)

    unreachable = "ipp://localhost:1/ipp/print"
    for args, env in (([ "--printer", unreachable], None), ([], {"VELDRAN_PRINTER": unreachable})):
        got = run(*args, env=env)
        assert got.returncode == 2, got
        assert re.fullmatch("veldran: printer %s: [^\n]+\n" % re.escape(unreachable),
                            got.stderr), got.stderr
        assert got.stdout == ""
    for bad in (["--printr", "x"], ["--printer"], ["--printer-timeout", "4"],
                ["--printer-format", "ps"], ["extra"]):
        got = run(*bad)
        assert got.returncode == 2, (bad, got)
        assert "\nUsage: veldran " in got.stderr, got.stderr
    assert run("--printr", "x").stderr.startswith("veldran: unknown option '--printr'\n")
    assert not os.path.exists(os.path.join(folder, "PRN"))
    # A format given: the destination is not asked at start-up, and is told at print time.
    r = PrintRun("--printer", unreachable, "--printer-format", "pdf")
    try:
        r.water()
        assert r.not_ready()
    finally:
        r.close()


def test_the_list_and_the_calibration_page_through_a_queue():
    pdf = rig.printer("queued", "application/pdf")
    rig.queue("queued", pdf.uri)
    r = PrintRun("--printer", "queued")
    try:
        r.water()
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS", "y")
        assert r.t.wait_exit() == 0
        assert r.log() == WATER_LOG
    finally:
        r.close()
    folder = tempfile.mkdtemp(prefix="veldran-e2e-print-")
    with open(os.path.join(folder, "VELDRAN.CFG"), "w") as f:
        f.write(LAYOUT)
    for args, name in (([], "calibration page"), (["--check"], "specimen check")):
        got = subprocess.run([CAL, "--printer", "queued", *args], cwd=folder, env=rig.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        assert got.returncode == 0, got
        assert got.stdout == "The %s was printed on queued.\n" % name
    assert wait_until(lambda: len(pdf.documents()) == 4)
    # The queue's own job history keeps no names: the printer shows them, as the queue sent them.
    assert states("queued") == ["completed"] * 4
    got = rig.job_states(pdf.uri)
    assert got == [
        ("check 1", "completed"), ("check list", "completed"),
        ("calibration page", "completed"), ("specimen check", "completed")], got
    assert not os.path.exists(os.path.join(folder, "PRN"))
    broken = rig.printer("calbroken", "application/pdf", command="/bin/false")
    got = subprocess.run([CAL, "--printer", broken.uri], cwd=folder, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    assert got.returncode == 1, got
    assert got.stderr.startswith("veldran-cal: printer %s: " % broken.uri), got.stderr


if __name__ == "__main__":
    with Rig() as rig:
        status = run_tests(globals())
    sys.exit(status)

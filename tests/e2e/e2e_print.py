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
import threading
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

    def bar(self):
        """The message bar's words, its rows joined."""
        return " ".join(row[4:75].strip() for row in self.t.screen()[20:23]).strip()

    def not_ready(self, timeout=10):
        """The reason in the parentheses of PRINTER NOT READY."""
        self.expect("PRINTER NOT READY", timeout)
        found = re.search(r"PRINTER NOT READY \((.*)\)\. R = RETRY", self.bar())
        assert found, self.bar()
        return found.group(1)

    def outcome(self, timeout):
        """What the wait for the check ends with: "printed" (the next question), "not ready",
        or "may have printed"."""
        end = time.time() + timeout
        while time.time() < end:
            screen = "\n".join(self.t.screen())
            for text, what in (("PRINT ANOTHER CHECK?", "printed"),
                               ("PRINTER NOT READY", "not ready"),
                               ("MAY HAVE PRINTED", "may have printed")):
                if text in screen:
                    return what
            time.sleep(0.1)
        raise AssertionError("the wait did not end:\n" + "\n".join(self.t.screen()))

    def log(self):
        return self.read("CHECK.LOG") or ""


RENDERER = ("libcairo", "libfontconfig", "libX11", "veldran-print-pdf")


def renderer_mapped(r):
    """The renderer's shared objects mapped in the running check writer."""
    with open("/proc/%d/maps" % r.t.pid()) as f:
        names = {os.path.basename(line.split()[-1]) for line in f if "/" in line}
    assert any(n.startswith("veldran-print.so") for n in names), names
    return sorted(n for n in names if n.startswith(RENDERER))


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
        r.expect("PRINT ANOTHER CHECK?")
        mapped = renderer_mapped(r)
        assert "veldran-print-pdf.so" in mapped and any(n.startswith("libcairo") for n in mapped)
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
            r.expect("PRINT ANOTHER CHECK?")
            assert renderer_mapped(r) == [], (dest, renderer_mapped(r))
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
        assert r.not_ready(timeout=15).startswith("the printer is stopped"), r.bar()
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
        assert r.not_ready() == "the job is held", r.bar()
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
    # The service has counted the page that it sent on, so the check may have printed, and
    # the user, who sees that it did not, gives it up.
    gone = rig.printer("gone", "application/pdf")
    rig.queue("gone", gone.uri)
    rig.stop(gone.proc)
    r = PrintRun("--printer", "gone", "--printer-timeout", "5")
    try:
        r.water()
        started = time.time()
        r.expect("PRINTING THE CHECK. PLEASE WAIT.")
        assert wait_until(lambda: "CHECK 1 MAY HAVE PRINTED: P = IT PRINTED, R = PRINT AGAIN, "
                          "OTHER = CANCEL (canceled after a page)" in r.bar(), 20), r.bar()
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
        r.expect("CANCELLING. PLEASE WAIT.", 1)
        r.expect("PRINT ANOTHER CHECK?", 25)  # once the printer has stopped the job
        r.expect("Balance: $500.00 ")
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
    # A class of queues is a destination too, and a name that is neither is told as such.
    rig.admin("lpadmin", "-p", "queued", "-c", "everyone")
    rig.admin("cupsenable", "everyone")
    rig.admin("cupsaccept", "everyone")
    for dest, out, err in (("everyone", "The calibration page was printed on everyone.\n", ""),
                           ("nobody", "", "veldran-cal: printer nobody: no such queue nobody\n")):
        got = subprocess.run([CAL, "--printer", dest], cwd=folder, env=rig.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        assert (got.stdout, got.stderr) == (out, err), got
    broken = rig.printer("calbroken", "application/pdf", command="/bin/false")
    got = subprocess.run([CAL, "--printer", broken.uri], cwd=folder, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True)
    assert got.returncode == 1, got
    assert got.stderr.startswith("veldran-cal: printer %s: " % broken.uri), got.stderr

# ---- faults while a page prints: the check is never sent again unless the user says so ----

# The user's answer at whatever bar comes: R, a cancel, P.
KEYS = ("r", "x", "p")


def fault_printer(fault, key):
    """The engine of one row (a page once begun is finished), and the row's queue to it
    where the fault is the print service's."""
    name = "%s-%s" % (fault, "rxp".index(key))
    eng = rig.engine(name, seconds=8 if fault == "timeout" else 4)
    if fault in ("reject", "disable", "cupsd"):
        rig.queue(name, eng.uri)
        return name, eng, name
    return name, eng, eng.uri


def fault_run(fault, key, printer, results, restart=None):
    """One check printed on the row's engine, the fault struck while its page prints,
    undone, and key typed at the bar that comes: the bar, the pages the engine finished
    and the lines of CHECK.LOG go into results."""
    name, eng, dest = printer
    key_typed = key
    # Through a queue a page takes the service's own second or two besides, and a check
    # printed again waits for the engine to finish the page it had begun; after its restart
    # the service takes its time to come back to the queue.
    timeout = "5" if dest == eng.uri else "30" if fault == "cupsd" else "15"
    r = PrintRun("--printer", dest, "--printer-timeout", timeout)
    try:
        r.water()
        assert wait_until(lambda: eng.pages("begun") == 1, 20), name
        if fault == "reject":
            rig.reject(name, "Closed for the day")
        elif fault == "disable":
            rig.disable(name)
        elif fault == "kill":
            eng.proc.kill()
            eng.proc.wait()
        elif fault == "stall":
            eng.proc.send_signal(signal.SIGSTOP)
        elif fault == "cupsd":
            restart.wait()  # one restart, once every row's page has begun
        bar = r.outcome(30)
        if fault == "reject":
            rig.admin("cupsaccept", name)
        elif fault == "disable":
            rig.admin("cupsenable", name)
        elif fault == "kill":
            rig.restart(eng)
        elif fault == "stall":
            eng.proc.send_signal(signal.SIGCONT)
        if bar != "printed":
            r.t.type(key)
            assert wait_until(lambda: "PRINTED:" not in r.bar() and "NOT READY" not in r.bar())
            again = r.outcome(40)
            if fault == "timeout" and again == "may have printed":
                r.t.type("p")  # every page is slower than the timeout: the user saw it print
            elif fault in ("cupsd", "disable") and again == "may have printed":
                # The queue, enabled again or back from the service's restart, may stop on
                # the check sent again while the engine still finishes the first page: the
                # user looks at the printer and answers by what came out.
                assert wait_until(lambda: eng.pages("done") == eng.pages("begun"), 20)
                key = "p" if eng.pages() == 2 else "x"
                r.t.type(key)
            else:
                assert again == "printed" or key != "r", (name, r.bar())
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS", "n")
        assert r.t.wait_exit() == 0
        # Every page begun is finished before it is counted.
        assert wait_until(lambda: eng.pages("done") == eng.pages("begun"), 20), \
            (name, eng.pages("begun"), eng.pages("done"))
        results[(fault, key_typed)] = (bar, eng.pages(), r.log().count("\r\n"), key)
    finally:
        r.close()


def fault_run_told(fault, key, printer, results, restart):
    try:
        fault_run(fault, key, printer, results, restart)
    except Exception as e:  # told with the table's other rows
        results[(fault, key)] = ("failed", repr(e))


def run_faults(faults, results):
    # The printers and queues one after the other, the service making each queue in turn;
    # then the runs at once.
    rows = [(f, k, fault_printer(f, k)) for f in faults for k in KEYS]
    restart = threading.Barrier(sum(f == "cupsd" for f, _, _ in rows) or 1,
                                action=lambda: rig.restart_cups(3), timeout=60)
    threads = [threading.Thread(target=fault_run_told, args=(f, k, p, results, restart))
               for f, k, p in rows]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def test_a_fault_while_the_page_prints_never_prints_the_check_twice_unasked():
    results = {}
    rig.cups()
    # In parallel, each on a printer and a queue of its own; the print service's own
    # restart after them, since it stops every queue.
    run_faults(("reject", "disable", "timeout", "kill", "stall"), results)
    run_faults(("cupsd",), results)
    wrong = []
    for fault in ("reject", "disable", "timeout", "kill", "stall", "cupsd"):
        for key in KEYS:
            got = results[(fault, key)]
            if got[0] == "failed":
                wrong.append((fault, key, got))
                continue
            bar, pages, lines, last = got
            # The page had begun: the program either learns that it printed, or says it
            # may have; it is never "not ready", whose R would print it a second time.
            # last is the user's last answer, where a check sent again may have printed too.
            again = bar == "may have printed" and key == "r" and last != "x"
            want = (1 + again, 1 if bar == "printed" or last in "rp" else 0)
            if bar == "not ready" or (pages, lines) != want:
                wrong.append((fault, key, got))
    assert not wrong, wrong
    # A queue that stops taking new jobs prints the one it holds.
    assert all(results[("reject", k)][:3] == ("printed", 1, 1) for k in KEYS), results


def test_a_printer_that_never_answers_keeps_every_wait_to_its_timeout():
    silent = rig.listener()  # takes the connection and the request, and never answers
    address = "ipp://127.0.0.1:%d/ipp/print" % silent.port
    folder = tempfile.mkdtemp(prefix="veldran-e2e-print-")
    with open(os.path.join(folder, "VELDRAN.CFG"), "w") as f:
        f.write(LAYOUT)
    for env in ({}, {"CUPS_SERVER": "127.0.0.1:%d" % silent.port}):
        dest = address if not env else "checks"
        started = time.time()
        got = subprocess.run([VELDRAN, "--printer", dest, "--printer-timeout", "5"], cwd=folder,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             stdin=subprocess.DEVNULL, env=dict(os.environ, **env), timeout=60)
        took = time.time() - started
        assert got.returncode == 2 and 5 <= took < 6.5, (dest, took, got)
        assert got.stderr == "veldran: printer %s: no answer in 5 s\n" % dest, got.stderr
    r = PrintRun("--printer", address, "--printer-format", "pdf", "--printer-timeout", "5")
    try:
        r.water()
        started = time.time()
        assert r.not_ready(timeout=10) == "no answer in 5 s"
        assert time.time() - started < 6.5
        r.t.type("r")
        r.expect("PRINTING THE CHECK. PLEASE WAIT.")
        time.sleep(1)
        started = time.time()
        r.t.send("Escape")
        r.expect("PRINT ANOTHER CHECK?", 2)
        assert time.time() - started < 1, time.time() - started
        r.expect("Balance: $500.00 ")
    finally:
        r.close()


def test_the_reasons_in_the_users_words():
    r = PrintRun("--printer", "ipp://no-such-host.invalid/ipp/print", "--printer-format", "pdf")
    try:
        r.water()
        assert r.not_ready() == "no such host no-such-host.invalid"
    finally:
        r.close()
    r = PrintRun("--printer", "ipp://127.0.0.1:1/ipp/print", "--printer-format", "pdf")
    try:
        r.water()
        assert r.not_ready() == "connection refused"
    finally:
        r.close()
    folder = tempfile.mkdtemp(prefix="veldran-e2e-print-")
    with open(os.path.join(folder, "VELDRAN.CFG"), "w") as f:
        f.write(LAYOUT)
    got = subprocess.run([VELDRAN, "--printer", "checks"], cwd=folder, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, text=True, stdin=subprocess.DEVNULL,
                         env=dict(os.environ, CUPS_SERVER="127.0.0.1:1"), timeout=60)
    assert got.stderr == "veldran: printer checks: the print service is not running\n", got



if __name__ == "__main__":
    with Rig() as rig:
        only = os.environ.get("VELDRAN_E2E_ONLY")
        status = run_tests({k: v for k, v in globals().items() if not only or only in k})
    sys.exit(status)

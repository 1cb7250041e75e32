#!/usr/bin/env python3
"""print_bench.py — the print wait: how soon the check writer records a check once the
printer is done with it, against small peers that print the same document and wait for it
as simply as can be, through printers started here as the print tests start them
(tests/e2e/print_rig.py: a private print service and ippeveprinter, stopped by process id).

    print_bench.py BUILD [--checks=N]

The check writer runs in a real terminal as the print tests drive it (e2e_print.PrintRun)
and prints one check (CITY WATER, 46.52) N times (10 unless told). After each check, while
the program waits at its next question, the peer (print_peer.sh) prints the same job's
bytes and appends the same line to a log of its own. Both are timed alike: from the moment
the job's document reaches the printer or the print service (a file made in its spool
folder) to the moment the line is in the log (the line's write, before the program's
fsync), both seen by inotify; so neither side's start, nor the check writer's panel and
its making of the job, is counted, only the wait for the printer and the recording.
- A direct IPP printer (ippeveprinter taking PCL): ipptool submits the document and asks
  for the job's state every 10 ms on its connection until the job has ended
  (print_peer.test). Target: the check writer's median <= 2x the peer's.
- A queue of the print service (a raw queue to a listener that stands in for a network
  printer, as the print tests' raw queue): lp -o raw, then lpstat -W completed every 50 ms
  (each look a new lpstat). Target: <= 1.1x.
- A slow printer whose every job takes 10 s, one check: the CPU time (user and system) the
  check writer spends over the wait, per second of it, read from /proc (the sum of its
  threads' schedstat), against a target of 2.3 ms; beside it the ipptool peer's (from
  wait4, its start included).
The bytes each printer received and the CHECK.LOG lines of the program are compared with
the peer's before a ratio is printed; the medians are printed beside the targets and never
asserted. The exit status is 1 when they differ, 0 otherwise.
"""

import ctypes
import glob
import os
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import e2e_print  # noqa: E402
from e2e_session import DATE, WATER, job, log_line  # noqa: E402
from print_rig import Rig  # noqa: E402

PEER = os.path.join(HERE, "print_peer.sh")
PCL = "application/vnd.hp-pcl"
SLOW_S = 10  # seconds every job of the slow printer takes
WAIT_S = 60  # the longest a check or a peer may take here
CHECK = ("CITY WATER", "46.52", "WATER BILL")
# (what, the peer's words, its target ratio)
ROUTES = [("a direct IPP printer", "ipptool every 10 ms", 2.0),
          ("through a queue", "lp + lpstat every 50 ms", 1.1)]
CPU_TARGET_MS = 2.3  # CPU per second of waiting for a slow printer

libc = ctypes.CDLL(None, use_errno=True)
IN_MODIFY, IN_CREATE = 0x2, 0x100
EVENT = struct.Struct("iIII")  # struct inotify_event, before its name


class Watch:
    """The files made or written in a folder, as inotify tells them: a job's document
    arriving at the printer or the print service, a log's line landing."""

    def __init__(self, folder, mask):
        self.folder = folder
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, folder.encode(), mask) < 0:
            raise OSError(ctypes.get_errno(), "inotify on %s" % folder)

    def names(self):
        """The names of the files the events waiting now are about."""
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return []
        names, at = [], 0
        while at < len(data):
            _, _, _, length = EVENT.unpack_from(data, at)
            at += EVENT.size
            names.append(data[at:at + length].rstrip(b"\0").decode())
            at += length
        return names

    def close(self):
        os.close(self.fd)


def log_length(path):
    try:
        return os.path.getsize(path)
    except FileNotFoundError:
        return 0


def timed(arrival, is_document, lines, log, length, at_arrival):
    """Waits for the job's document to arrive (a file made in arrival's folder whose name
    is_document) and then for the log (in lines' folder) to hold length bytes: (the moment
    the document came,
    the moment the line was in, both by perf_counter, and what at_arrival returned when the
    document came). None for a moment that did not come within WAIT_S seconds."""
    came = done = seen = None
    end = time.perf_counter() + WAIT_S
    while done is None:
        left = end - time.perf_counter()
        if left <= 0:
            break
        ready, _, _ = select.select([arrival.fd, lines.fd], [], [], left)
        now = time.perf_counter()
        if arrival.fd in ready and came is None and any(map(is_document, arrival.names())):
            came, seen = now, at_arrival()
        if lines.fd in ready:
            lines.names()
            if came is not None and log_length(log) >= length:
                done = time.perf_counter()
    return came, done, seen


def cpu_ns(pid):
    """CPU time so far of every thread of the process, in nanoseconds."""
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total


def line_of(number):
    return log_line(str(number), DATE, *CHECK[:2], CHECK[2])


class Destination:
    """Where the checks go: the name or address given, the folder its documents arrive in,
    which files there are a job's document, and the jobs' bytes as the printer received
    them."""

    def __init__(self, dest, folder, is_document, received):
        self.dest, self.folder, self.is_document, self.received = dest, folder, is_document, received


def printer_destination(printer):
    # ippeveprinter keeps each job's document as ID-NAME.EXT, an empty .prn beside it.
    return Destination(printer.uri, printer.spool, lambda n: not n.endswith(".prn"),
                       printer.documents)


def queue_destination(rig, name, listener):
    # The print service takes a request's document into a file named by eight hex digits,
    # made the job's file once the request is in; the job control files have other names.
    return Destination(name, rig.cups_spool, lambda n: re.fullmatch("[0-9a-f]{8}", n),
                       listener.received)


class Printing:
    """One side's checks, each timed from its document's arrival to its line in the log."""

    def __init__(self, folder, destination):
        self.log = os.path.join(folder, "CHECK.LOG")
        self.destination = destination
        self.arrival = Watch(destination.folder, IN_CREATE)
        self.lines = Watch(folder, IN_MODIFY)
        self.printed = self.want = 0

    def ready(self):
        """Just before the next check begins: what came before it forgotten (the other
        side's job in the same folder), and the log's length once its line is in."""
        self.arrival.names()
        self.lines.names()
        self.want = log_length(self.log) + len(line_of(self.printed + 1))

    def wait(self, who, at_arrival=lambda: None):
        """(seconds from the document's arrival to the line, what at_arrival returned), for
        a check begun after ready()."""
        self.printed += 1
        came, done, seen = timed(self.arrival, self.destination.is_document, self.lines,
                                 self.log, self.want, at_arrival)
        if done is None:
            raise RuntimeError("%s: check %d %s within %d s" % (
                who, self.printed, "not in CHECK.LOG" if came else "never reached the printer",
                WAIT_S))
        return done - came, seen

    def close(self):
        self.arrival.close()
        self.lines.close()


class Program(Printing):
    """The check writer at its first check, printing to a destination."""

    def __init__(self, destination):
        self.r = e2e_print.PrintRun("--printer", destination.dest)
        super().__init__(self.r.folder, destination)
        self.pid = self.r.t.pid()

    def check(self):
        """One check printed: (seconds from its document's arrival to its line, CPU seconds
        meanwhile)."""
        r = self.r
        if self.printed:
            r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check(*CHECK)
        r.key("IS EVERYTHING CORRECT?", "y")
        r.key("DO YOU WANT TO PRINT THE CHECK?", "y")
        r.expect("PRESS LOAD KEYS")
        self.ready()
        r.t.type(" ")
        wait, cpu = self.wait("the check writer", lambda: cpu_ns(self.pid))
        cpu = cpu_ns(self.pid) - cpu
        r.expect("PRINT ANOTHER CHECK?")
        return wait, cpu / 1e9

    def finish(self):
        """The run ended; its CHECK.LOG."""
        r = self.r
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS", "n")
        status = r.t.wait_exit()
        if status != 0:
            raise RuntimeError("the check writer ended with %d" % status)
        return r.log()

    def close(self):
        super().close()
        self.r.close()


class Peer(Printing):
    """print_peer.sh in a folder of its own, printing document to a destination."""

    def __init__(self, how, destination, document, env):
        self.folder = tempfile.mkdtemp(prefix="veldran-bench-peer-")
        super().__init__(self.folder, destination)
        self.how, self.document, self.env = how, document, env

    def check(self):
        """(seconds from its document's arrival to its line, the peer's CPU seconds)."""
        line = line_of(self.printed + 1)
        self.ready()
        peer = subprocess.Popen(["sh", PEER, self.how, self.destination.dest, self.document,
                                 line[:-2], self.log], cwd=self.folder, env=self.env,
                                stdin=subprocess.DEVNULL)
        try:
            wait, _ = self.wait("the peer (%s)" % self.how)
        except RuntimeError:
            peer.kill()
            raise
        finally:
            _, status, usage = os.wait4(peer.pid, 0)
        if status != 0:
            raise RuntimeError("the peer (%s) ended with %d" % (self.how, status))
        return wait, usage.ru_utime + usage.ru_stime

    def finish(self):
        with open(self.log, "rb") as f:
            return f.read().decode("latin-1")

    def close(self):
        super().close()
        shutil.rmtree(self.folder, ignore_errors=True)


def verdict(ok):
    return "met" if ok else "NOT met"


def ms(seconds):
    return "%.1f ms" % (1000 * seconds)


def spread(times):
    """A polling peer is done at one look or the next: its median may be either."""
    return "%.1f to %.1f, mean %.1f" % tuple(1000 * t for t in (min(times), max(times),
                                                               statistics.mean(times)))


def same_words(same):
    return ("the printers' bytes and CHECK.LOG the same as the peers'" if same else
            "the printers' bytes or CHECK.LOG NOT the same as the peers'")


def side_by_side(destination, how, document, env, checks):
    """checks checks printed by the program and the peer in turn, the peer's while the
    program waits at its next question: their times, and whether the printer received the
    same bytes from both and their logs are the same."""
    ours, theirs = [], []
    program, peer = Program(destination), Peer(how, destination, document, env)
    try:
        for _ in range(checks):
            ours.append(program.check())
            theirs.append(peer.check())
        log, peer_log = program.finish(), peer.finish()
    finally:
        program.close()
        peer.close()
    e2e_print.wait_until(lambda: len(destination.received()) >= 2 * checks)
    jobs = destination.received()
    same = (len(jobs) == 2 * checks and len(set(jobs)) == 1 and
            log == peer_log == "".join(line_of(n) for n in range(1, checks + 1)))
    return ours, theirs, same


def report_route(what, peer_words, target, ours, theirs, same):
    a, b = statistics.median(ours), statistics.median(theirs)
    print("  %s, %d checks:" % (what, len(ours)))
    print("    %-33s %9s   (%s)" % ("the check writer", ms(a), spread(ours)))
    print("    %-33s %9s   (%s)" % ("the peer, " + peer_words, ms(b), spread(theirs)))
    if same:
        print("    ratio %.2f   (target <= %g: %s)" % (a / b, target, verdict(a <= target * b)))
    else:
        print("    no ratio: %s" % same_words(False))


def routes(rig, document, checks):
    """The direct printer and the queue, each side by side with its peer; True when every
    output was the peer's."""
    printer = printer_destination(rig.printer("bench-ipp", PCL))
    rig.cups()
    queue = queue_destination(rig, "bench", rig.raw_queue("bench"))
    all_same = True
    for (what, peer_words, target), how, destination in zip(ROUTES, ("ipp", "queue"),
                                                              (printer, queue)):
        ours, theirs, same = side_by_side(destination, how, document, rig.env(), checks)
        report_route(what, peer_words, target, [w for w, _ in ours], [w for w, _ in theirs],
                     same)
        all_same &= same
    return all_same


def slow_wait(rig, document):
    """One check on a printer whose jobs take SLOW_S seconds: the check writer's and the
    ipptool peer's CPU per second of waiting; True when their outputs were the same."""
    command = os.path.join(rig.dir, "slow-job")
    with open(command, "w") as f:
        f.write("#!/bin/sh\nsleep %d\n" % SLOW_S)
    os.chmod(command, 0o755)
    slow = printer_destination(rig.printer("bench-slow", PCL, command=command))
    ours, theirs, same = side_by_side(slow, "ipp", document, rig.env(), 1)
    (wait, cpu), (peer_wait, peer_cpu) = ours[0], theirs[0]
    print("  a slow printer (%d s a job), CPU per second of waiting:" % SLOW_S)
    print("    the check writer   %6.2f ms over %.2f s   (target <= %g ms: %s)" %
          (1000 * cpu / wait, wait, CPU_TARGET_MS, verdict(1000 * cpu / wait <= CPU_TARGET_MS)))
    print("    the peer, ipptool  %6.2f ms over %.2f s, its start included" %
          (1000 * peer_cpu / peer_wait, peer_wait))
    if not same:
        print("    %s" % same_words(False))
    return same


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in argv[1:] if a.startswith("--") and "=" in a)
    build = os.path.abspath(args[0] if args else "build")
    checks = int(options.get("checks", 10))
    e2e_print.VELDRAN = os.path.join(build, "veldran")
    folder = tempfile.mkdtemp(prefix="veldran-bench-print-")
    document = os.path.join(folder, "check.pcl")
    with open(document, "wb") as f:
        f.write(job(*WATER).encode("latin-1"))
    try:
        with Rig() as rig:
            e2e_print.rig = rig
            print("Print wait: from a check's document reaching the printer (or the print")
            print("  service) to its line in CHECK.LOG, against peers printing the same bytes")
            print("  (medians; printed, never asserted)")
            same = routes(rig, document, checks)
            same &= slow_wait(rig, document)
            print("  %s" % same_words(same))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""print_rig.py — a print service and printers of our own on this machine, for the tests of
printing through the print service: a private cupsd on a private port, driverless IPP
printers (ippeveprinter, which keeps every job's file), and a listener that stands in for a
network PCL printer on port 9100. Everything it starts it stops again by process id.

    with Rig() as rig:
        pdf = rig.printer("pdf", "application/pdf")          # ipp://localhost:PORT/ipp/print
        rig.queue("checks", pdf.uri)                          # a queue of the print service
        rig.disable("checks")                                 # stopped, once the service says so
        eng = rig.engine("eng", seconds=3)                    # pages take 3 s, finished if begun
        raw = rig.raw_queue("raw")                            # raw queue to the listener
        env = rig.env()                                       # CUPS_SERVER for the programs
"""

import fcntl
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

DBUS_SOCKET = "/run/dbus/system_bus_socket"
DBUS_PID = "/run/dbus/pid"
# In the machine's own temporary folder, not the run's (make test gives each run its own).
LOCK = "/tmp/veldran-print-rig.lock"


# Get-Printer-Attributes for ipptool: the state a queue or printer is in.
PRINTER_TEST = """{
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword requested-attributes printer-state,printer-is-accepting-jobs
  DISPLAY printer-state
  DISPLAY printer-is-accepting-jobs
}
"""

# Get-Jobs for ipptool: the id, state and name of every job.
JOBS_TEST = """{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,job-state,job-name
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY job-name
}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _connects(path):
    with socket.socket(socket.AF_UNIX) as s:
        try:
            s.connect(path)
            return True
        except OSError:
            return False


def _until(what, seconds, failure):
    end = time.time() + seconds
    while not what():
        if time.time() > end:
            raise RuntimeError(failure)
        time.sleep(0.05)


def _listens(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def _wait_port(port, proc, seconds=20):
    """True once proc listens on port; False when proc ended first (another program took
    the port between free_port and proc's start)."""
    _until(lambda: proc.poll() is not None or _listens(port), seconds,
           "nothing listens on port %d" % port)
    return proc.poll() is None


def _write(path, text):
    with open(path, "w") as f:
        f.write(text)


class Printer:
    """An ippeveprinter: its address, and the documents it was sent (kept with -k)."""

    def __init__(self, name, port, spool, proc, pages=None):
        self.name, self.port, self.spool, self.proc = name, port, spool, proc
        self.uri = "ipp://localhost:%d/ipp/print" % port
        self.pages_file = pages  # an engine's record of the pages it began and finished

    def pages(self, what="done"):
        """How many pages an engine has finished ("done") or begun ("begun")."""
        try:
            with open(self.pages_file) as f:
                return f.read().split().count(what)
        except FileNotFoundError:
            return 0

    def documents(self):
        """The job files, oldest first; ippeveprinter leaves an empty .prn beside each."""
        files = []
        for root, _, names in os.walk(self.spool):
            for n in names:
                path = os.path.join(root, n)
                if not n.endswith(".prn") and os.path.getsize(path) > 0:
                    files.append(path)
        files.sort(key=lambda p: (os.path.getmtime(p), p))
        return [open(p, "rb").read() for p in files]


class Listener:
    """Stands in for a network printer on port 9100: keeps what each connection sends."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.jobs = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            data = b""
            with conn:
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    data += chunk
            with self.lock:
                self.jobs.append(data)

    def received(self):
        with self.lock:
            return list(self.jobs)

    def close(self):
        self.sock.close()


class Rig:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="veldran-rig-")
        os.chmod(self.dir, 0o755)
        self.procs = []  # (name, Popen), stopped in reverse order
        self.listeners = []
        self.cups_port = None
        self.cups_log = None
        self.cups_spool = None  # where the service keeps the jobs' files
        self.lock = None

    # ---- the system bus and DNS-SD, which ippeveprinter needs even with -r off ----

    def _bus(self):
        if _connects(DBUS_SOCKET):
            return
        for stale in (DBUS_SOCKET, DBUS_PID):  # left by a bus that is gone
            if os.path.lexists(stale):
                os.unlink(stale)
        os.makedirs(os.path.dirname(DBUS_SOCKET), exist_ok=True)
        self._start("dbus", ["dbus-daemon", "--system", "--nofork", "--nopidfile"])
        _until(lambda: _connects(DBUS_SOCKET), 10, "the system bus did not start")

    def _avahi(self):
        if subprocess.run(["avahi-daemon", "--check"]).returncode == 0:
            return
        self._start("avahi", ["avahi-daemon", "--no-drop-root", "--no-rlimits"])
        _until(lambda: subprocess.run(["avahi-daemon", "--check"]).returncode == 0, 10,
               "avahi-daemon did not start")

    def _start(self, name, argv, **kw):
        log = open(os.path.join(self.dir, name + ".log"), "wb")
        proc = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, **kw)
        self.procs.append((name, proc))
        return proc

    def __enter__(self):
        # One rig at a time on the machine: they share the bus and avahi.
        self.lock = open(LOCK, "w")
        fcntl.flock(self.lock, fcntl.LOCK_EX)
        self._bus()
        self._avahi()
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        for l in self.listeners:
            l.close()
        # Printers first, avahi last: a printer exits when avahi does.
        for name, proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []
        shutil.rmtree(self.dir, ignore_errors=True)
        if self.lock:
            self.lock.close()
            self.lock = None

    def stop(self, proc):
        """Stops one process that the rig started: a printer that goes away."""
        proc.send_signal(signal.SIGTERM)
        proc.wait(10)

    # ---- printers ----

    def printer(self, name, fmt, command="/bin/true", port=None, pages=None):
        """A driverless printer taking fmt; command None lets each job take 7 to 15 s,
        /bin/false aborts every job."""
        spool = os.path.join(self.dir, "spool-" + name)
        os.makedirs(spool, exist_ok=True)
        for _ in range(3):
            port = port or free_port()
            argv = ["ippeveprinter", "-p", str(port), "-k", "-f", fmt, "-d", spool, "-r", "off",
                    "-n", "localhost"]
            if command:
                argv += ["-c", command]
            argv.append("veldran-test-%s-%d" % (name, port))
            proc = self._start("printer-" + name, argv)
            if _wait_port(port, proc):
                return Printer(name, port, spool, proc, pages)
        raise RuntimeError("the printer %s did not start" % name)

    def engine(self, name, seconds=3):
        """A PDF printer with an engine: each page takes seconds, and a page once begun is
        finished even when its job is cancelled or the printer's program dies; the job
        then reports the page done (job-impressions-completed)."""
        pages = os.path.join(self.dir, "pages-" + name)
        command = os.path.join(self.dir, "engine-" + name)
        _write(command, """#!/bin/sh
trap '' TERM INT HUP
echo begun >> %s
sleep %s
echo done >> %s
echo "ATTR: job-impressions-completed=1" >&2
""" % (pages, seconds, pages))
        os.chmod(command, 0o755)
        return self.printer(name, "application/pdf", command=command, pages=pages)

    def restart(self, printer):
        """The printer started again on its port, after it was stopped or killed."""
        if printer.proc.poll() is None:
            self.stop(printer.proc)
        again = self.printer(printer.name, "application/pdf", command=self._command(printer),
                             port=printer.port, pages=printer.pages_file)
        printer.proc = again.proc

    def _command(self, printer):
        return os.path.join(self.dir, "engine-" + printer.name)

    def listener(self):
        l = Listener()
        self.listeners.append(l)
        return l

    # ---- the print service ----

    def env(self):
        env = dict(os.environ)
        if self.cups_port:
            env["CUPS_SERVER"] = "localhost:%d" % self.cups_port
        return env

    def cups(self):
        if self.cups_port:
            return
        root = os.path.join(self.dir, "cups")
        folders = {k: os.path.join(root, k) for k in
                   ("etc", "spool", "cache", "state", "log", "tmp")}
        for path in folders.values():
            os.makedirs(path, mode=0o755)
        os.chmod(root, 0o755)
        os.makedirs(os.path.join(folders["etc"], "ppd"), mode=0o755)
        os.chmod(folders["tmp"], 0o1777)
        port = free_port()
        _write(os.path.join(root, "cupsd.conf"), """\
Listen localhost:%d
LogLevel debug
MaxLogSize 0
Browsing Off
DefaultAuthType None
WebInterface No
JobRetryInterval 1
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""" % port)
        _write(os.path.join(root, "cups-files.conf"), """\
User lp
Group lp
SystemGroup root
ServerRoot %(etc)s
RequestRoot %(spool)s
CacheDir %(cache)s
StateDir %(state)s
TempDir %(tmp)s
ErrorLog %(log)s/error_log
AccessLog %(log)s/access_log
PageLog %(log)s/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
""" % folders)
        self.cupsd_argv = ["cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"),
                           "-s", os.path.join(root, "cups-files.conf")]
        self.cupsd = self._start("cupsd", self.cupsd_argv)
        if not _wait_port(port, self.cupsd):
            raise RuntimeError("cupsd did not start on port %d" % port)
        self.cups_port = port
        self.cups_log = os.path.join(folders["log"], "error_log")
        self.cups_spool = folders["spool"]

    def restart_cups(self, pause):
        """The print service stopped, and after pause seconds started again, with its queues
        and the jobs it kept. One service at a time: a second one on the same spool would
        send every job it kept once more."""
        assert self.cupsd.poll() is None, "the print service is not running"
        self.stop(self.cupsd)
        time.sleep(pause)
        self.cupsd = self._start("cupsd", self.cupsd_argv)
        _until(lambda: _listens(self.cups_port), 20, "cupsd did not start again")

    def admin(self, *argv):
        """An administration command (lpadmin, cupsreject, ...) on our print service."""
        result = subprocess.run(list(argv), env=self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        if result.returncode != 0:
            raise RuntimeError("%s: %s" % (" ".join(argv), result.stdout.decode()))
        return result.stdout.decode()

    def queue(self, name, uri):
        """A queue made from what the printer at uri says of itself. The service asks the
        printer after lpadmin has returned, and when done sets the queue idle and accepting
        again, undoing a cupsdisable or cupsreject given meanwhile: this waits for the end
        of it, which the service logs."""
        self.cups()
        start = os.path.getsize(self.cups_log)
        self.admin("lpadmin", "-p", name, "-E", "-v", uri, "-m", "everywhere")
        ready = 'Printer "%s" is now available.' % name

        def made():
            with open(self.cups_log, errors="replace") as f:
                f.seek(start)
                return ready in f.read()

        _until(made, 30, "the queue %s was not made from %s" % (name, uri))

    def disable(self, name):
        """Stops the queue, and waits until the service says so."""
        self.admin("cupsdisable", name)
        _until(lambda: self.state(name)[0] == "stopped", 10, "%s is not stopped" % name)

    def reject(self, name, reason):
        """Makes the queue refuse jobs, and waits until the service says so."""
        self.admin("cupsreject", "-r", reason, name)
        _until(lambda: self.state(name)[1] == "false", 10, "%s still takes jobs" % name)

    def state(self, name):
        """(printer-state, printer-is-accepting-jobs) of the queue, as ipptool shows them."""
        rows = self._ipp(self.queue_uri(name), PRINTER_TEST)
        return tuple(rows[0]) if rows else ("", "")

    def raw_queue(self, name):
        """A raw queue to a listener of its own; returns the listener."""
        self.cups()
        l = self.listener()
        self.admin("lpadmin", "-p", name, "-E", "-v", "socket://127.0.0.1:%d" % l.port)
        return l

    def jobs(self, queue, which="all"):
        """lpstat's lines for the queue's jobs: 'completed', 'not-completed' or 'all'."""
        return self.admin("lpstat", "-W", which, "-o", queue)

    def queue_uri(self, name):
        return "ipp://localhost:%d/printers/%s" % (self.cups_port, name)

    def _ipp(self, uri, text):
        """The rows of ipptool's -c table for one request: the DISPLAYed values."""
        test = os.path.join(self.dir, "request.test")
        _write(test, text)
        out = subprocess.run(["ipptool", "-c", uri, test], env=self.env(),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode()
        columns = text.count("DISPLAY")
        return [line.split(",", columns - 1) for line in out.splitlines()[1:]
                if line.count(",") >= columns - 1]

    def job_states(self, uri):
        """[(job name, state keyword)] of every job the printer or queue at uri has had."""
        rows = self._ipp(uri, JOBS_TEST)
        return [(name, state) for _, state, name in sorted(rows, key=lambda r: int(r[0]))]

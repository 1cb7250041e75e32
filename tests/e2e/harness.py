"""harness.py — runs a program in a real terminal (a detached tmux session on its own
server), types keys at it and reads back the screen with its colours, the cursor and the
exit status. Python 3 standard library only.

    t = Term([binary], cwd, cols=80, rows=25)
    t.wait_for("Amount")
    t.type("12.50"); t.send("Enter")
    assert t.cell(10, 3) == ("1", 14, 1)
    assert t.wait_exit() == 0
    t.close()
"""

import itertools
import os
import re
import shlex
import signal as signal_module
import subprocess
import tempfile
import time
import traceback

# ANSI colour numbers (0-7) as DOS colour numbers: the two orders differ.
ANSI_TO_DOS = [0, 4, 2, 6, 1, 5, 3, 7]

_serial = itertools.count()

# The terminals of the test that runs now, for what run_tests tells when it fails.
_terms = []


class Term:
    def __init__(self, argv, cwd, cols=80, rows=25, env=None, term="tmux-256color"):
        self.cols, self.rows = cols, rows
        self.socket = "veldran-%d-%d" % (os.getpid(), next(_serial))
        self.target = "run"
        self.argv = [str(a) for a in argv]
        self.last_words = None
        _terms.append(self)
        self._kill_server()
        # The command runs through sh so that cwd and the environment are exactly ours;
        # remain-on-exit is set before the session starts, so even a program that ends
        # at once leaves its last screen and status behind; the dead-pane notice is
        # empty so that it does not scroll that screen.
        command = "cd %s && exec %s" % (shlex.quote(str(cwd)),
                                        " ".join(shlex.quote(str(a)) for a in argv))
        args = ["start-server", ";",
                "set-option", "-g", "remain-on-exit", "on", ";",
                "set-option", "-g", "remain-on-exit-format", "", ";",
                "set-option", "-g", "default-terminal", term, ";",
                "set-option", "-g", "status", "off", ";",
                "set-option", "-g", "history-limit", "0", ";",
                "new-session", "-d", "-s", self.target, "-x", str(cols), "-y", str(rows)]
        for key, value in (env or {}).items():
            args += ["-e", "%s=%s" % (key, value)]
        args += [command]
        self._tmux(*args)

    # ---- plumbing ----

    def _tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-u", "-L", self.socket, "-f", "/dev/null", *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                env=self._client_env())
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.decode()))
        return result.stdout.decode("utf-8", "replace")

    @staticmethod
    def _client_env():
        env = dict(os.environ)
        env.pop("TMUX", None)  # we may run inside someone's tmux; ours is separate
        env.setdefault("LANG", "C.UTF-8")
        env["LC_ALL"] = env.get("LC_ALL") or "C.UTF-8"
        return env

    def _kill_server(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _format(self, fmt):
        return self._tmux("display-message", "-p", "-t", self.target, fmt).strip()

    # ---- keys ----

    def type(self, text):
        """Types text as literal characters."""
        if text:
            self._tmux("send-keys", "-l", "-t", self.target, "--", text)

    def send(self, *keys):
        """Sends tmux key names: Enter, Escape, BSpace, F1, Up, C-c ..."""
        self._tmux("send-keys", "-t", self.target, *keys)

    def send_bytes(self, data):
        """Sends raw bytes, for sequences tmux itself would never produce."""
        if data:
            self._tmux("send-keys", "-H", "-t", self.target, *("%02x" % b for b in data))

    # ---- screen ----

    def _capture(self):
        return self._tmux("capture-pane", "-p", "-e", "-N", "-t", self.target)

    def screen(self):
        """The rows as text, trailing blanks kept; the line-drawing set as its pieces."""
        return ["".join(cell[0] for cell in row) for row in self.cells()]

    def cells(self):
        """Every row as a list of (ch, fg, bg, blink), colours as DOS numbers."""
        lines = self._capture().split("\n")[: self.rows]
        pen = _Pen()  # capture-pane sends a colour only where it changes, also across rows
        grid = [_parse_line(line, self.cols, pen) for line in lines]
        blank = [(" ", 7, 0, False)] * self.cols
        return grid + [list(blank) for _ in range(self.rows - len(grid))]

    def cell(self, x, y):
        """(ch, fg, bg) at 1-based x, y: fg 0-15, bg 0-7."""
        ch, fg, bg, _ = self.cells()[y - 1][x - 1]
        return (ch, fg, bg)

    def attr(self, x, y):
        """The DOS attribute byte at x, y, blink in bit 7."""
        _, fg, bg, blink = self.cells()[y - 1][x - 1]
        return fg | (bg << 4) | (0x80 if blink else 0)

    def cursor(self):
        """(x, y), 1-based."""
        x, y = self._format("#{cursor_x} #{cursor_y}").split()
        return (int(x) + 1, int(y) + 1)

    def cursor_visible(self):
        return self._format("#{cursor_flag}") == "1"

    def wait_for(self, text, timeout=5):
        """True once text appears anywhere on the screen."""
        end = time.monotonic() + timeout
        while True:
            if any(text in row for row in self.screen()):
                return True
            if time.monotonic() >= end:
                return False
            time.sleep(0.05)

    # ---- the program ----

    def dead(self):
        return self._format("#{pane_dead}") == "1"

    def wait_exit(self, timeout=5):
        """The program's exit status; 128+n when signal n ended it."""
        end = time.monotonic() + timeout
        while True:
            # The pane is dead at the end of its output; the status comes when the
            # server has reaped the process, a moment later.
            dead, status, signal = self._format(
                "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}").split(":")
            if status or signal:
                break
            if dead == "1":
                self._nudge_reaper()
            if time.monotonic() >= end:
                raise TimeoutError("program still running; screen:\n" + "\n".join(self.screen()))
            time.sleep(0.05)
        if status:
            return int(status)
        return 128 + int(signal or 0)

    def _nudge_reaper(self):
        """tmux 3.3 now and then misses the SIGCHLD of a pane's process and leaves it a
        zombie, with no status; another SIGCHLD makes the server reap it."""
        try:
            os.kill(int(self._format("#{pid}")), signal_module.SIGCHLD)
        except (ValueError, ProcessLookupError):
            pass

    def pid(self):
        """The process the pane started (argv's program, or the shell that runs it)."""
        return int(self._format("#{pane_pid}"))

    def tty(self):
        """The pane's terminal device, for stty -F from outside."""
        return self._format("#{pane_tty}")

    def resize(self, cols, rows):
        self._tmux("resize-window", "-t", self.target, "-x", str(cols), "-y", str(rows))
        self.cols, self.rows = cols, rows

    def ending(self):
        """How the program ended, and the last lines it left on its terminal: what it wrote
        to stderr last is among them (a sanitizer's report, an error), for a failed test."""
        try:
            dead, status, signal = self._format(
                "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}").split(":")
            rows = [r.rstrip() for r in self.screen()]
        except (RuntimeError, ValueError):
            return "no terminal any more"
        while rows and not rows[-1]:
            rows.pop()
        how = ("exit status " + status if status else
               "ended by signal " + signal if signal else
               "ended, status not yet reaped" if dead == "1" else "still running")
        return "\n".join([how + "; its terminal's last lines:"] + ["  | " + r for r in rows[-12:]])

    def close(self):
        if self.last_words is None:
            self.last_words = self.ending()
        self._kill_server()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---- SGR parsing of capture-pane -e ----

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESC = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z])")


# The VT100 line-drawing set, which capture-pane shows between SO and SI.
_LINE_SET = dict(zip("jklmnqtuvwxa", "┘┐┌└┼─├┤┴┬│▒"))


def _ansi_colour(n):
    """A 256-colour index as a DOS colour, for the first 16."""
    return ANSI_TO_DOS[n] if n < 8 else ANSI_TO_DOS[n - 8] + 8 if n < 16 else None


class _Pen:
    def __init__(self):
        self.line_set = False  # SO .. SI; not a colour, so SGR 0 keeps it
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.blink = None, None, False, False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c == 5 or c == 6:
                self.blink = True
            elif c == 25:
                self.blink = False
            elif 30 <= c <= 37:
                self.fg = ANSI_TO_DOS[c - 30]
            elif 90 <= c <= 97:
                self.fg = ANSI_TO_DOS[c - 90] + 8
            elif c == 39:
                self.fg = None
            elif 40 <= c <= 47:
                self.bg = ANSI_TO_DOS[c - 40]
            elif 100 <= c <= 107:
                self.bg = ANSI_TO_DOS[c - 100] + 8
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                colour = _ansi_colour(codes[i + 2])
                if c == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                i += 2
            i += 1

    def cell(self, ch):
        if self.line_set:
            ch = _LINE_SET.get(ch, ch)
        fg = 7 if self.fg is None else self.fg
        if self.bold and fg < 8:
            fg += 8  # on an 8-colour terminal bold is how a bright text colour shows
        bg = 0 if self.bg is None else self.bg
        return (ch, fg, bg & 7, self.blink)


def _parse_line(line, cols, pen=None):
    pen, out, i = pen or _Pen(), [], 0
    while i < len(line) and len(out) < cols:
        if line[i] == "\x1b":
            m = _SGR.match(line, i)
            if m:
                pen.apply(m.group(1))
                i = m.end()
                continue
            m = _OTHER_ESC.match(line, i)
            i = m.end() if m else i + 1
            continue
        if line[i] in "\x0e\x0f":
            pen.line_set = line[i] == "\x0e"
            i += 1
            continue
        out.append(pen.cell(line[i]))
        i += 1
    while len(out) < cols:
        out.append((" ", 7, 0, False))
    return out


# What the end-to-end scripts share: a list of what failed, rows of the screen, and the
# runner of the scripts made of test_ functions.
failures = []


def check(ok, what):
    """Notes a failure and goes on, so one run shows every check that failed."""
    if not ok:
        failures.append(what)
        print("FAIL:", what)
        for t in _terms:
            if t.last_words is None:
                print("  %s: %s" % (" ".join(t.argv), t.ending()))


def folder_with(name, layout=None, address=None):
    """A fresh temporary folder for a run, with VELDRAN.CFG holding the text layout and
    RETURN.ADR the bytes address, each only when given."""
    folder = tempfile.mkdtemp(prefix="veldran-e2e-%s-" % name)
    if layout is not None:
        with open(os.path.join(folder, "VELDRAN.CFG"), "w", newline="") as f:
            f.write(layout)
    if address is not None:
        with open(os.path.join(folder, "RETURN.ADR"), "wb") as f:
            f.write(address)
    return folder


def seen(ch, attr):
    """A cell's attribute as the eye sees it: a blank shows only its background, so its
    text colour is whatever the terminal happened to hold; it is written as that background
    on itself."""
    bg = (attr >> 4) & 7
    return bg << 4 | bg if ch == " " else attr


def shows(cell, fg, bg):
    """Whether a cell (ch, fg, bg, ...) looks like fg on bg."""
    return seen(cell[0], cell[1] | cell[2] << 4) == seen(cell[0], fg | bg << 4)


def row(t, y, x1, x2):
    """The characters of row y from column x1 to x2, 1-based and inclusive."""
    return t.screen()[y - 1][x1 - 1:x2]


def why(e):
    """A failure as one line: its message, or the line of the script that failed."""
    line = ""
    for frame in traceback.extract_tb(e.__traceback__):
        if not frame.filename.endswith("harness.py"):
            line = "%s:%d: %s" % (os.path.basename(frame.filename), frame.lineno, frame.line)
    message = str(e) or type(e).__name__
    return "%s (%s)" % (message, line) if line else message


def run_tests(namespace):
    """Runs every test_ function of a script's namespace (its globals()) in name order, each
    to its end, so one run shows every test that failed: "ok   NAME" or "FAIL NAME: why",
    and then, for each program the test ran in a terminal, its exit status and the last
    lines it wrote there. The exit status: 1 when any failed, else 0."""
    failed = 0
    for name, test in sorted(namespace.items()):
        if not name.startswith("test_"):
            continue
        del _terms[:]
        try:
            test()
            print("ok   " + name)
        except Exception as e:  # report every test, then fail the run
            failed += 1
            print("FAIL %s: %s" % (name, why(e)))
            for t in _terms:
                words = t.last_words if t.last_words is not None else t.ending()
                print("  %s: %s" % (" ".join(t.argv), words))
    return 1 if failed else 0

#!/usr/bin/env python3
"""bench.py — what a whole session costs on the wire and in time. `make bench` runs it.

    python3 tools/bench.py [BUILD_DIR] [--parts=session,register,pdf,print] [--sessions=N]
                           [--starts=N] [--lines=N,N,...] [--runs=N] [--checks=N]

The parts, all unless --parts names some: session (below), register (veldran-log's exports,
Positive Pay and reconciliation against mawk and Python peers at 10k, 100k and 1M lines:
tests/bench/register_bench.py, --lines and --runs go to it), pdf (the bridge against its
cairo floor: tests/pdf/pdf_bench.py) and print (the print wait, from a check's document
reaching the printer to its line in CHECK.LOG, against an ipptool peer on a direct IPP
printer and an lp + lpstat peer through a queue, and the CPU of a 10 s wait, through
printers it starts itself: tests/bench/print_bench.py, --checks goes to it).

The session: a beginning balance, three checks printed (one with a typed number), the list
printed, the closing screen; 80x25, TERM=xterm-256color (16 colours, no bold for bright).

Two sources, and a check that they agree:
- The recording: session_record (built beside veldran) runs the same program headless on the
  same keys, with the real renderer writing into memory, and records each refresh: its
  bytes and the screen model the terminal should show after it. This gives the refreshes
  one by one, deterministically.
- The real run: veldran on a pseudo-terminal with every key typed ahead before it starts
  (the terminal is raw already, so nothing is echoed or translated), so that the driver's
  reaction time is never counted. Every byte it sends is read at once and timed. The bench
  says whether those bytes are exactly the recorded refreshes followed by the giving-back
  sequence; only then are the per-refresh figures the real program's.

What is printed:
- Bytes sent in all (every byte on the pty, the giving back included) and per refresh,
  against the changed-cell lower bound, defined as follows. The screen model after refresh
  i is compared cell by cell with the model after refresh i-1; before the first refresh the
  terminal's contents are unknown, so every cell of the first one counts. A cell counts
  when it looks different: another glyph, another background colour, or, unless it is a
  blank (" "), another text colour, brightness or blink. Each counted cell costs the bytes
  of its glyph in UTF-8 (1 for ASCII, 2 or 3 for the code-page-437 graphics). Counted
  cells next to each other in a row form a run; a run that does not start where the one
  before it ended (or, for the first, where the cursor was left) costs one byte more, the
  least that any way of getting there costs (a CR, an LF or a BS). Colour codes, cursor
  show/hide and shape cost nothing, and a move never more than that one byte. So the bound
  is what the refresh would cost if the terminal could be told where and in what colour
  almost for free. It is not a proof that no terminal stream is shorter: one erase command
  can blank many cells, so a refresh that clears much of the screen (the closing screen)
  can beat it. The glyphs alone, without the runs' bytes, are printed too.
- The same screens through ncurses (ncurses_replay, beside veldran where ncursesw is
  installed): each recorded screen drawn with ncurses and refreshed, with the cursor where
  the program has it, on an 80x25 xterm-256color; every byte it sends, its start and end
  included, against every byte of ours.
- An echo: a refresh at a key wait that changed exactly one cell, the one left of the new
  cursor position (a typed character shown and the cursor one on). Its bound is 1 byte.
- The line time at 9600 baud from the bytes: 10 bits a byte (8N1), 960 bytes a second.
- Times, printed and never asserted (a shared machine is noisy; the medians are shown):
  the wall time of a session from the spawn to its exit against the mandated waits (the
  sum of the delays the program made, from the recording); the first-screen time, from the
  spawn to the moment the last byte of the first refresh has arrived on the pty (medians
  over separate starts, each ended by SIGTERM once its first screen is in); the CPU time
  (user + system) of the session as a share of its wall time.
- The floors (bench_floor, built beside veldran and with the same flags): a tiny C program
  that takes the terminal raw, writes the recorded bytes in the same writes with the same
  waits, reads the typed keys and gives the terminal back, and does nothing else; and the
  same source built as C++ and linked with the check writer's runtime libraries
  (bench_floor_cxx), which pays what starting a dynamically linked C++ program costs. The
  program and the floors take turns, run by run, so that a change of load on the machine
  weighs on all of them alike; the CPU time of a session and the first screen of the
  program against each floor's are the medians of the ratios of the runs made in turn
  (the medians of each are shown too); the targets are against the C++ one.
The targets are shown beside the figures for comparison; the exit status is 0 whatever
they are, unless the program could not be run or its bytes differ from the recording.
"""

import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
import tty

ROWS, COLS = 25, 80
TERM = "xterm-256color"
LAYOUT = b"5 10 12 8 12 60 17 3 29 6\n"
ADDRESS = b"JO DOE\r\n1 MAIN ST\r\nTOWN\r\n"
CURSOR_HIDDEN, CURSOR_SOLID, CURSOR_NORMAL = 0, 1, 2
ANSI_OF_DOS = [0, 4, 2, 6, 1, 5, 3, 7]
BAUD_BYTES_PER_SECOND = 9600 / 10


def check_keys(number, payee, amount, memo):
    """One check: number, date, year, payee, amount, memo, then correct? print? load."""
    return (number + "\r12/25\r92\r" + payee + "\r" + amount + "\r" + memo + "\r" +
            "y" + "y" + " ")


def session_keys():
    return ("500.00\r" +
            check_keys("", "CITY WATER", "46.52", "WATER BILL") + "y" +
            check_keys("1001", "LANDLORD", "600.00", "") + "y" +
            check_keys("", "GAS AND POWER CO", "123.45", "NOVEMBER") + "n" +
            "Y").encode("latin-1")


def session_folder():
    folder = tempfile.mkdtemp(prefix="veldran-bench-")
    with open(os.path.join(folder, "VELDRAN.CFG"), "wb") as f:
        f.write(LAYOUT)
    with open(os.path.join(folder, "RETURN.ADR"), "wb") as f:
        f.write(ADDRESS)
    return folder


# ---- the recording ----

class Refresh:
    def __init__(self, kind, ms, data, cursor, cells):
        self.kind, self.ms, self.data = kind, ms, data
        self.cursor = cursor  # (x, y, shape), 0-based
        self.cells = cells    # [row][col] of (glyph, attribute)


def parse_record(blob):
    """The refreshes, and the bytes that take the terminal before them and give it back after."""
    refreshes, attach, at = [], b"", 0

    def line():
        nonlocal at
        end = blob.index(b"\n", at)
        text = blob[at:end].decode("utf-8")
        at = end + 1
        return text

    while True:
        head = line().split()
        length = int(head[-1])
        data = blob[at:at + length]
        at += length
        if head[0] == "attach":
            attach = data
            continue
        if head[0] == "restore":
            return refreshes, attach, data
        _, x, y, shape = line().split()
        cells = []
        for _ in range(ROWS):
            glyphs, attrs = line().split("\t")
            row = [(g, int(attrs[2 * i:2 * i + 2], 16)) for i, g in enumerate(glyphs)]
            assert len(row) == COLS, "a model row of %d cells" % len(row)
            cells.append(row)
        refreshes.append(Refresh(head[1], int(head[2]), data, (int(x), int(y), int(shape)),
                                 cells))


def record(build, keys, eight_colours=False):
    folder = session_folder()
    try:
        with open(os.path.join(folder, "keys"), "wb") as f:
            f.write(keys)
        command = [os.path.join(build, "session_record"), "keys"] + (["eight"] if eight_colours else [])
        out = subprocess.run(command, cwd=folder,
                             stdout=subprocess.PIPE, check=True).stdout
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return parse_record(out)


# ---- a terminal model: enough of a VT/xterm terminal for what a renderer sends ----

class UnknownSequence(Exception):
    pass


# The VT100 line-drawing set's pieces, as the screen shows them.
LINE_SET = dict(zip("aqxjklmntuvw", "▒─│┘┐┌└┼├┤┴┬"))


class Terminal:
    """Cells of (glyph, fg, bg, bold, blink); colours 0-15 or None for the terminal's own
    default. Erasing fills with blanks in the current background (as xterm and tmux do)."""

    def __init__(self, rows=ROWS, cols=COLS):
        self.rows, self.cols = rows, cols
        self.cells = [[("?", None, None, False, False)] * cols for _ in range(rows)]
        self.x = self.y = 0
        self.wrap_pending = False
        self.pen = (None, None, False, False)  # fg, bg, bold, blink
        self.visible = True
        self.shape = None  # unknown until set: a DECSCUSR number, or ("linux", n)
        self.bells = 0
        self.line_set = False  # G0 is the VT100 line-drawing set
        self._state, self._buf, self._utf8, self._last = "text", b"", b"", None

    def feed(self, data):
        for b in data:
            self._byte(b)

    def _byte(self, b):
        if self._state == "esc":
            if b == 0x5B:
                self._state, self._buf = "csi", b""
                return
            if b == 0x28:  # ESC ( : which set G0 is, the line-drawing one or ASCII
                self._state = "g0"
                return
            raise UnknownSequence("ESC %r" % chr(b))
        if self._state == "g0":
            if b not in (0x30, 0x42):
                raise UnknownSequence("ESC ( %r" % chr(b))
            self._state, self.line_set = "text", b == 0x30
            return
        if self._state == "csi":
            self._buf += bytes([b])
            if 0x40 <= b <= 0x7E:
                self._state = "text"
                self._csi(self._buf)
            return
        if self._utf8 or b >= 0x80:
            self._utf8 += bytes([b])
            try:
                ch = self._utf8.decode("utf-8")
            except UnicodeDecodeError:
                if len(self._utf8) >= 4:
                    raise UnknownSequence("bad UTF-8 %r" % self._utf8)
                return
            self._utf8 = b""
            self._print(ch)
            return
        if b == 0x1B:
            self._state = "esc"
        elif b == 0x0D:
            self.x, self.wrap_pending = 0, False
        elif b == 0x0A:
            self._line_feed()
        elif b == 0x08:
            self.x, self.wrap_pending = max(0, self.x - 1), False
        elif b == 0x07:
            self.bells += 1
        elif b < 0x20 or b == 0x7F:
            raise UnknownSequence("control byte %d" % b)
        else:
            ch = chr(b)
            self._print(LINE_SET.get(ch, ch) if self.line_set else ch)

    def _line_feed(self):
        if self.y == self.rows - 1:
            self.cells = self.cells[1:] + [[self._blank()] * self.cols]
        else:
            self.y += 1

    def _print(self, ch):
        if self.wrap_pending:
            self.x, self.wrap_pending = 0, False
            self._line_feed()
        fg, bg, bold, blink = self.pen
        self.cells[self.y][self.x] = (ch, fg, bg, bold, blink)
        self._last = ch
        if self.x == self.cols - 1:
            self.wrap_pending = True
        else:
            self.x += 1

    def _blank(self):
        return (" ", None, self.pen[1], False, False)

    def _erase(self, row, start, end):
        for x in range(start, end):
            self.cells[row][x] = self._blank()

    def _csi(self, seq):
        final, body = chr(seq[-1]), seq[:-1].decode("latin-1")
        private = body[:1] if body[:1] in "?>" else ""
        inter = body[-1:] if body[-1:] == " " else ""
        params = body[len(private):len(body) - len(inter)]
        nums = [int(p) if p else None for p in params.split(";")] if params else []

        def n(i, default):
            return nums[i] if i < len(nums) and nums[i] is not None else default

        key = private + inter + final
        if key in ("H", "f"):
            self.y = min(max(n(0, 1), 1), self.rows) - 1
            self.x = min(max(n(1, 1), 1), self.cols) - 1
        elif key == "A":
            self.y = max(0, self.y - n(0, 1))
        elif key == "B":
            self.y = min(self.rows - 1, self.y + n(0, 1))
        elif key == "C":
            self.x = min(self.cols - 1, self.x + n(0, 1))
        elif key == "D":
            self.x = max(0, self.x - n(0, 1))
        elif key == "G":
            self.x = min(max(n(0, 1), 1), self.cols) - 1
        elif key == "d":
            self.y = min(max(n(0, 1), 1), self.rows) - 1
        elif key == "J":
            mode = n(0, 0)
            if mode == 0:
                self._erase(self.y, self.x, self.cols)
                for r in range(self.y + 1, self.rows):
                    self._erase(r, 0, self.cols)
            elif mode == 1:
                for r in range(self.y):
                    self._erase(r, 0, self.cols)
                self._erase(self.y, 0, self.x + 1)
            elif mode == 2:
                for r in range(self.rows):
                    self._erase(r, 0, self.cols)
            else:
                raise UnknownSequence("ED %d" % mode)
        elif key == "K":
            mode = n(0, 0)
            spans = {0: (self.x, self.cols), 1: (0, self.x + 1), 2: (0, self.cols)}
            if mode not in spans:
                raise UnknownSequence("EL %d" % mode)
            self._erase(self.y, *spans[mode])
        elif key == "X":
            self._erase(self.y, self.x, min(self.cols, self.x + n(0, 1)))
        elif key == "b" and self._last is not None:
            for _ in range(n(0, 1)):
                self._print(self._last)
            return
        elif key == "m":
            self._sgr(nums or [0])
            return
        elif key in ("?h", "?l") and nums == [25]:
            self.visible = final == "h"
            return
        elif key in ("?h", "?l", "?s", "?r") and nums == [1036]:
            return  # Alt sent as an ESC prefix: nothing on the screen
        elif key == " q":
            self.shape = n(0, 0)
            return
        elif key == "?c":
            self.shape = ("linux", n(0, 0))
            return
        else:
            raise UnknownSequence("CSI %s" % seq.decode("latin-1"))
        self.wrap_pending = False  # the cursor was moved or a line erased

    def _sgr(self, nums):
        fg, bg, bold, blink = self.pen
        for p in nums:
            p = 0 if p is None else p
            if p == 0:
                fg, bg, bold, blink = None, None, False, False
            elif p == 1:
                bold = True
            elif p == 22:
                bold = False
            elif p == 5:
                blink = True
            elif p == 25:
                blink = False
            elif 30 <= p <= 37:
                fg = p - 30
            elif p == 39:
                fg = None
            elif 40 <= p <= 47:
                bg = p - 40
            elif p == 49:
                bg = None
            elif 90 <= p <= 97:
                fg = p - 90 + 8
            elif 100 <= p <= 107:
                bg = p - 100 + 8
            else:
                raise UnknownSequence("SGR %d" % p)
        self.pen = (fg, bg, bold, blink)


def rendition(attr, eight_colours=False):
    """How a terminal must show a DOS attribute: (fg, bg, bold, blink)."""
    fg = attr & 0x0F
    ansi = ANSI_OF_DOS[fg & 7]
    if eight_colours:
        return (ansi, ANSI_OF_DOS[(attr >> 4) & 7], fg >= 8, bool(attr & 0x80))
    return (ansi + (8 if fg >= 8 else 0), ANSI_OF_DOS[(attr >> 4) & 7], False, bool(attr & 0x80))


def looks_same(a, b):
    """Two terminal cells (glyph, fg, bg, bold, blink) as the eye sees them: a blank shows
    only its background."""
    if a[0] != b[0] or a[2] != b[2]:
        return False
    return a[0] == " " or a[1:] == b[1:]


def model_cell(cell, eight_colours=False):
    glyph, attr = cell
    return (glyph,) + rendition(attr, eight_colours)


def expected_shape(shape):
    return {CURSOR_SOLID: 1, CURSOR_NORMAL: 3}.get(shape)


def differences(term, refresh, eight_colours=False, limit=5):
    """Where the terminal does not show the refresh's model: a list of short texts."""
    found = []
    for y in range(ROWS):
        for x in range(COLS):
            want = model_cell(refresh.cells[y][x], eight_colours)
            if not looks_same(term.cells[y][x], want):
                found.append("cell %d,%d shows %r, the model has %r" %
                             (x + 1, y + 1, term.cells[y][x], want))
                if len(found) >= limit:
                    return found
    x, y, shape = refresh.cursor
    if shape != CURSOR_HIDDEN and (term.x, term.y) != (x, y):  # a hidden cursor's place is free
        found.append("cursor at %d,%d, the model's at %d,%d" % (term.x + 1, term.y + 1, x + 1, y + 1))
    if term.visible != (shape != CURSOR_HIDDEN):
        found.append("cursor %s, the model's shape is %d" %
                     ("shown" if term.visible else "hidden", shape))
    elif shape != CURSOR_HIDDEN and term.shape != expected_shape(shape):
        found.append("cursor shape %r, the model's is %d" % (term.shape, shape))
    return found


def lower_bounds(refreshes, runs=True):
    """Per refresh, the bytes of the glyphs of the cells that look different from the
    refresh before (every cell, for the first), and with runs, a byte for each run of
    them that does not start where the one before ended."""
    bounds, before = [], None
    for r in refreshes:
        total = 0
        at = before.cursor[:2] if before is not None else None  # where the cursor was left
        for y in range(ROWS):
            for x in range(COLS):
                cell = model_cell(r.cells[y][x])
                if before is None or not looks_same(cell, model_cell(before.cells[y][x])):
                    total += len(cell[0].encode("utf-8")) + (runs and at != (x, y))
                    at = (x + 1, y)
        bounds.append(total)
        before = r
    return bounds


def is_echo(before, r):
    if r.kind != "key" or before is None:
        return False
    changed = [(x, y) for y in range(ROWS) for x in range(COLS)
               if r.cells[y][x] != before.cells[y][x]]
    x, y, _ = r.cursor
    return len(changed) == 1 and changed[0] == (x - 1, y)


# ---- the yardstick: the same screens through ncurses ----

def ncurses_bytes(build, refreshes):
    """The bytes ncurses sends for the recorded screens, in all, with its start and end
    (ncurses_replay, built where ncursesw is installed); None without it."""
    replay = os.path.join(build, "ncurses_replay")
    if not os.path.exists(replay):
        return None
    folder = tempfile.mkdtemp(prefix="veldran-bench-")
    try:
        with open(os.path.join(folder, "screens"), "w") as f:
            for r in refreshes:
                f.write("%d %d %d\n" % r.cursor)
                for row in r.cells:
                    f.write(" ".join("%x:%x" % (ord(g), a) for g, a in row) + "\n")
        env = {"TERM": TERM, "LINES": str(ROWS), "COLUMNS": str(COLS),
               "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        counts = subprocess.run([replay, "screens", "out"], cwd=folder, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                check=True).stdout.split()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return sum(int(c) for c in counts)


# ---- the real run on a pseudo-terminal ----

def run_on_pty(command, folder, keys=b"", first_bytes=None):
    """Runs command (a list) in folder on a fresh 80x25 pty with keys typed ahead. Returns (output,
    seconds from the spawn to the exit, seconds to first_bytes received, CPU seconds). With
    first_bytes given and no keys, the run is ended by SIGTERM once they are in."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    tty.setraw(slave)
    env = {"TERM": TERM, "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
           "LANG": "C.UTF-8"}
    os.write(master, keys)  # typed ahead: waiting in the terminal before the program runs
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=folder, env=env, stdin=slave, stdout=slave,
                             stderr=slave, start_new_session=True)
    os.close(slave)
    output, first_at, stopping = bytearray(), None, False
    while True:
        ready, _, _ = select.select([master], [], [], 10)
        if not ready:
            child.kill()
            raise RuntimeError("no output for 10 s; the screen so far: %r" % bytes(output[-200:]))
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the program has gone and closed the terminal
            break
        if not chunk:
            break
        output += chunk
        if first_at is None and first_bytes is not None and len(output) >= len(first_bytes):
            first_at = time.perf_counter() - start
            if not keys and not stopping:
                child.send_signal(signal.SIGTERM)
                stopping = True
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = status
    os.close(master)
    return bytes(output), wall, first_at, usage.ru_utime + usage.ru_stime


# ---- the floor ----

def floor_script(attach, refreshes, restore):
    """The recorded session as bench_floor's steps: each refresh written, then the wait or
    the key read that followed it."""
    def write(data):
        return b"W" + struct.pack("<I", len(data)) + data
    steps = [write(attach)]
    for r in refreshes:
        steps.append(write(r.data))
        if r.kind == "delay":
            steps.append(b"S" + struct.pack("<I", r.ms))
        elif r.kind == "key":
            steps.append(b"K")
    steps.append(write(restore))
    return b"".join(steps)


class Runs:
    """What the runs of one command gave: each whole session's output, wall and CPU time
    and first screen, and each start's first screen."""

    def __init__(self):
        self.outputs, self.walls, self.cpus, self.session_firsts, self.firsts = [], [], [], [], []


def runs_in_turn(commands, keys, first_bytes, sessions, starts):
    """The sessions and then the starts of every command, the commands taking turns run
    by run, so that a change of load on a shared machine weighs on each of them alike:
    one Runs per command."""
    runs = [Runs() for _ in commands]
    for n in range(sessions + starts):
        whole = n < sessions
        for command, got in zip(commands, runs):
            folder = session_folder()
            try:
                out, wall, first, cpu = run_on_pty(command, folder, keys if whole else b"",
                                                   first_bytes)
            finally:
                shutil.rmtree(folder, ignore_errors=True)
            if whole:
                got.outputs.append(out)
                got.walls.append(wall)
                got.cpus.append(cpu)
                got.session_firsts.append(first)
            else:
                got.firsts.append(first)
    return runs


FLOORS = [("bench_floor", "C"), ("bench_floor_cxx", "C++, the check writer's runtime libraries")]


def floor_commands(build, attach, refreshes, restore):
    """Each floor with its kind and its command on a script of the recorded session (a
    file that the caller removes), the command None where the floor is not built."""
    script = tempfile.NamedTemporaryFile(prefix="veldran-floor-", delete=False)
    script.write(floor_script(attach, refreshes, restore))
    script.close()
    floors = []
    for name, kind in FLOORS:
        floor = os.path.join(build, name)
        floors.append((name, kind, [floor, script.name] if os.path.exists(floor) else None))
    return floors, script.name


def paired(ours, theirs):
    """The median of the ratios of runs made one after the other."""
    return statistics.median(a / b for a, b in zip(ours, theirs))


def report_floor(floors, program, runs, expected):
    """The program's CPU time and first screen against the floors', for the same session,
    each ratio the median of the runs made in turn: the targets are against the C++ floor,
    what a dynamically linked C++ program pays."""
    runs = iter(runs)
    for name, kind, command in floors:
        if command is None:
            print("  the %s floor: not measured (%s is built with the tests)" % (kind, name))
            continue
        floor = next(runs)
        same = all(out == expected for out in floor.outputs)
        target = name == "bench_floor_cxx"
        print("  the floor in %s (the same bytes, writes and waits and nothing else, built alike%s):" %
              (kind, "" if same else "; NOT the same bytes"))
        for what, ours, theirs, unit in (("CPU time    ", program.cpus, floor.cpus, "%.1f"),
                                         ("first screen", program.firsts, floor.firsts, "%.2f")):
            ratio = paired(ours, theirs)
            shown = (unit + " ms against " + unit + " ms") % (
                1000 * statistics.median(ours), 1000 * statistics.median(theirs))
            print("    %s %26s   ratio %.2f%s" %
                  (what, shown, ratio, "   (target <= 1.25: %s)" %
                   verdict(ratio <= 1.25) if target else ""))


# ---- the report ----

def line_time(n):
    return n / BAUD_BYTES_PER_SECOND


def verdict(ok):
    return "met" if ok else "NOT met"


def session_part(build, options):
    sessions = int(options.get("sessions", 9))
    starts = int(options.get("starts", 50))
    binary = os.path.join(build, "veldran")
    keys = session_keys()

    refreshes, attach, restore = record(build, keys)
    frames = b"".join(r.data for r in refreshes)
    expected = attach + frames + restore
    bounds = lower_bounds(refreshes)
    glyphs = sum(lower_bounds(refreshes, runs=False))
    mandated = sum(r.ms for r in refreshes if r.kind == "delay") / 1000

    floors, script = floor_commands(build, attach, refreshes, restore)
    try:
        runs = runs_in_turn([[binary]] + [c for _, _, c in floors if c is not None], keys,
                            refreshes[0].data, sessions, starts)
    finally:
        os.unlink(script)
    program = runs[0]
    same_bytes = all(out == expected for out in program.outputs)
    walls, cpus, firsts = program.walls, program.cpus, program.session_firsts + program.firsts

    total, bound = len(expected), sum(bounds)
    print("Session: a beginning balance, three checks, the list, the closing screen;")
    print("  %d keys typed ahead, %dx%d, TERM=%s, %d refreshes" %
          (len(keys), COLS, ROWS, TERM, len(refreshes)))
    print()
    print("Bytes sent (deterministic)")
    print("  in all %10d   lower bound %7d   ratio %5.2f   (target <= 1.10: %s)" %
          (total, bound, total / bound, verdict(total <= 1.1 * bound)))
    print("  %27s of it glyphs %5d   ratio %5.2f" % ("", glyphs, total / glyphs))
    theirs = ncurses_bytes(build, refreshes)
    if theirs is None:
        print("  ncurses: not measured (make bench builds ncurses_replay where ncursesw is installed)")
    else:
        print("  %27s ncurses %9d   ratio %5.2f   (target < 1: %s)" %
              ("", theirs, total / theirs, verdict(total < theirs)))
    print("  per refresh %7.1f   lower bound %7.1f" %
          (len(frames) / len(refreshes), bound / len(refreshes)))
    print("  %-22s %6s %9s %9s %7s" % ("", "count", "bytes", "bound", "ratio"))
    groups = [("first screen", [0])]
    groups.append(("animation steps", [i for i, r in enumerate(refreshes) if i and r.kind == "delay"]))
    groups.append(("key waits", [i for i, r in enumerate(refreshes) if i and r.kind == "key"]))
    echoes = [i for i in range(1, len(refreshes)) if is_echo(refreshes[i - 1], refreshes[i])]
    groups.append(("  of them echoes", echoes))
    groups.append(("closing screen (exit)", [len(refreshes) - 1]))
    for name, which in groups:
        b = sum(len(refreshes[i].data) for i in which)
        lb = sum(bounds[i] for i in which)
        print("  %-22s %6d %9d %9d %7s" % (name, len(which), b, lb,
                                            "%.2f" % (b / lb) if lb else "-"))
    print("  %-22s %6s %9d" % ("taking the terminal", "", len(attach)))
    print("  %-22s %6s %9d" % ("giving back", "", len(restore)))
    echo_bytes = [len(refreshes[i].data) for i in echoes]
    if echo_bytes:
        print("  an echo: %.1f bytes on average, %d at most   (target <= 3: %s)" %
              (statistics.mean(echo_bytes), max(echo_bytes), verdict(max(echo_bytes) <= 3)))
    print("  on the pty: %s" % ("the same bytes as the recording" if same_bytes else
                                "NOT the bytes of the recording: the figures above are not the program's"))
    print()
    print("Line time at 9600 baud (10 bits a byte)")
    print("  whole session %8.1f s" % line_time(total))
    if echo_bytes:
        print("  an echoed key %8.1f ms on average, %.1f ms at most" %
              (1000 * line_time(statistics.mean(echo_bytes)), 1000 * line_time(max(echo_bytes))))
    print("  first screen  %8.2f s" % line_time(len(refreshes[0].data)))
    print("  closing screen%8.2f s" % line_time(len(refreshes[-1].data)))
    print()
    wall, cpu, first = statistics.median(walls), statistics.median(cpus), statistics.median(firsts)
    print("Time (medians: %d sessions, %d starts; printed, never asserted)" %
          (sessions, sessions + starts))
    print("  wall time    %8.3f s   mandated waits %.3f s   ratio %.3f   (target <= 1.010: %s)" %
          (wall, mandated, wall / mandated, verdict(wall <= 1.01 * mandated)))
    print("  first screen %8.2f ms  (%.2f to %.2f ms)   ratio to 3 ms %.2f   (target <= 3 ms: %s)" %
          (1000 * first, 1000 * min(firsts), 1000 * max(firsts), first / 0.003,
           verdict(first <= 0.003)))
    print("  CPU time     %8.1f ms  ratio to the wall time %.4f = %.2f %%   (target <= 0.7 %%: %s)" %
          (1000 * cpu, cpu / wall, 100 * cpu / wall, verdict(cpu / wall <= 0.007)))
    report_floor(floors, program, runs[1:], expected)
    return same_bytes


def script_part(script, build, options, passed):
    """One of the benches in a script of its own, given the options it takes."""
    here = os.path.dirname(os.path.abspath(__file__))
    args = ["--%s=%s" % (k, options[k]) for k in passed if k in options]
    command = [sys.executable, os.path.join(here, "..", script), build] + args
    return subprocess.run(command).returncode == 0


PARTS = {
    "session": session_part,
    "register": lambda build, options: script_part("tests/bench/register_bench.py", build,
                                                   options, ("lines", "runs")),
    "pdf": lambda build, options: script_part("tests/pdf/pdf_bench.py", build, options, ()),
    "print": lambda build, options: script_part("tests/bench/print_bench.py", build, options,
                                                ("checks",)),
}


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in argv[1:] if a.startswith("--") and "=" in a)
    build = os.path.abspath(args[0] if args else "build")
    parts = options.get("parts", ",".join(PARTS)).split(",")
    unknown = [p for p in parts if p not in PARTS]
    if unknown:
        print("bench.py: no part %s; the parts are %s" % (", ".join(unknown), ", ".join(PARTS)))
        return 2
    same = True
    for n, part in enumerate(parts):
        if n:
            print()
            sys.stdout.flush()
        same &= PARTS[part](build, options)
        sys.stdout.flush()
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""e2e_console.py — the console on a real terminal, through the console demo program: the
drawing at the right cells in the right colours at 80x25, 80x24 and larger, and in a
locale that is not UTF-8; keys as DOS codes; the terminal as it was after a normal end,
exit(), signals, a stop; redraws after a stop, a stop that the system discards, and a
resize; xterm's Alt mode set and put back on the wire; refusal of a terminal too small or
of input or output that is not one.

    python3 e2e_console.py BINDIR
"""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, check, failures  # noqa: E402

DEMO = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "console_demo"))


def folder():
    return tempfile.mkdtemp(prefix="veldran-e2e-console-")


def demo(rows=25, cols=80, argv=None, **kw):
    place = folder()
    t = Term(argv or [DEMO], place, cols=cols, rows=rows, **kw)
    t.place = place
    return t


def keys_logged(t, count, timeout=5):
    path = os.path.join(t.place, "keys.log")
    end = time.monotonic() + timeout
    while True:
        try:
            with open(path) as f:
                keys = [int(k) for k in f.read().split()]
        except FileNotFoundError:
            keys = []
        if len(keys) >= count or time.monotonic() > end:
            return keys
        time.sleep(0.05)


def child_of(pid):
    out = subprocess.run(["pgrep", "-P", str(pid)], stdout=subprocess.PIPE, text=True).stdout
    return int(out.split()[0]) if out.split() else None


def stty_of(t):
    return subprocess.run(["stty", "-a", "-F", t.tty()], stdout=subprocess.PIPE, text=True).stdout


# (x, y, character, text colour, background, blink) as the demo draws them
DRAWING = [
    (1, 1, "C", 14, 1, False),    # title bar, yellow on blue, the whole row
    (80, 1, " ", 14, 1, False),
    (10, 3, "╔", 15, 1, False),   # the double-lined box
    (25, 3, "═", 15, 1, False),
    (40, 3, "╗", 15, 1, False),
    (10, 5, "║", 15, 1, False),
    (11, 5, " ", 7, 0, False),
    (12, 5, "B", 14, 4, True),    # yellow on red, blinking
    (16, 5, "K", 14, 4, True),
    (10, 8, "╚", 15, 1, False),
    (40, 8, "╝", 15, 1, False),
    (50, 3, "A", 14, 2, False),   # the narrow window wrapped and scrolled once
    (59, 3, "J", 14, 2, False),
    (50, 4, "a", 14, 2, False),
    (50, 5, "K", 14, 2, False),
    (50, 6, "u", 14, 2, False),
    (53, 6, " ", 14, 2, False),
    (60, 3, " ", 7, 0, False),
    (1, 11, "0", 15, 0, False),   # backgrounds 0-7 under white
    (2, 11, "1", 15, 1, False),
    (5, 11, "4", 15, 4, False),
    (7, 11, "6", 15, 6, False),
    (8, 11, "7", 15, 7, False),
    (1, 12, "░", 7, 0, False),    # code-page-437 glyphs
    (4, 12, "█", 7, 0, False),
    (5, 12, "é", 7, 0, False),
    (6, 12, "ü", 7, 0, False),
    (7, 12, "½", 7, 0, False),
    (8, 12, "☺", 7, 0, False),
    (9, 12, "♥", 7, 0, False),
    (10, 12, "→", 7, 0, False),
    (1, 24, "R", 7, 0, False),
] + [(1 + c, 10, "%X" % c, c, 0, False) for c in range(16)]  # text colours 0-15


def check_drawing(t, label, blanks=True):
    cells = t.cells()
    for x, y, ch, fg, bg, blink in DRAWING:
        if ch == " " and not blanks:
            continue
        got = cells[y - 1][x - 1]
        check(got == (ch, fg, bg, blink), "%s: cell %d,%d is %r, not %r" % (label, x, y, got, (ch, fg, bg, blink)))


def test_drawing():
    for rows, cols in [(25, 80), (24, 80), (30, 90)]:
        label = "%dx%d" % (cols, rows)
        t = demo(rows, cols)
        check(t.wait_for("ready"), label + ": the demo drew its screen")
        check_drawing(t, label)
        screen = t.screen()
        check(any("ROW 25" in row for row in screen) == (rows >= 25), label + ": row 25 shown only when it fits")
        if cols > 80:
            check(all(row[80:].strip() == "" for row in screen), label + ": nothing right of column 80")
        check(t.cursor() == (1, 18), label + ": the cursor at the program's, got %r" % (t.cursor(),))
        t.send("C-x")
        check(t.wait_exit() == 0, label + ": normal end")
        check(t.wait_for("CONSOLE DEMO", 1) and t.wait_for("bye", 1), label + ": the screen stays after the end")
        check(t.cursor() == (8, 20), label + ": the cursor left at the program's, got %r" % (t.cursor(),))
        t.close()


def test_eight_colours():
    t = demo(term="linux")
    check(t.wait_for("ready"), "TERM=linux: the demo drew its screen")
    # bold + colour reads back as the bright colour. The Linux console erases in the
    # background colour, so blanks go out as erases, and capture-pane leaves out the
    # colours of erased cells at the end of a row: e2e_replay checks those.
    check_drawing(t, "TERM=linux", blanks=False)
    raw = t._capture()
    check("\x1b[9" not in raw, "TERM=linux: no bright colour codes, bold instead")
    check("\x1b[1m" in raw, "TERM=linux: bold used")
    t.send("C-x")
    t.wait_exit()
    t.close()


# In the C locale: ASCII, with the boxes from the terminal's line-drawing set.
PLAIN_DRAWING = [
    (10, 3, "┌", 15, 1), (25, 3, "─", 15, 1), (40, 3, "┐", 15, 1), (10, 5, "│", 15, 1),
    (40, 5, "│", 15, 1), (10, 8, "└", 15, 1), (40, 8, "┘", 15, 1), (12, 5, "B", 14, 4),
    (50, 3, "A", 14, 2), (59, 3, "J", 14, 2), (1, 12, "▒", 7, 0), (3, 12, "▒", 7, 0),
    (4, 12, "#", 7, 0), (5, 12, "e", 7, 0), (6, 12, "u", 7, 0), (8, 12, "o", 7, 0),
    (10, 12, ">", 7, 0), (11, 12, " ", 7, 0), (1, 24, "R", 7, 0),
]


def test_drawing_without_utf8():
    t = demo(env={"LC_ALL": "C", "LANG": "C"})
    check(t.wait_for("ready"), "C locale: the demo drew its screen")
    cells = t.cells()
    for x, y, ch, fg, bg in PLAIN_DRAWING:
        got = cells[y - 1][x - 1][:3]
        check(got == (ch, fg, bg), "C locale: cell %d,%d is %r, not %r" % (x, y, got, (ch, fg, bg)))
    raw = t._capture()
    check(all(ord(c) < 0x80 for c in raw), "C locale: nothing but ASCII reached the terminal")
    t.send("C-x")
    check(t.wait_exit() == 0, "C locale: normal end")
    t.close()


# What each key sends, by tmux key name or literal text or raw bytes, and the codes getch gives.
KEYS = [
    ("type", "ab", [97, 98]),
    ("send", "Enter", [13]),
    ("send", "BSpace", [8]),
    ("bytes", b"\x08", [8]),
    ("send", "Up", [0, 72]),
    ("send", "Down", [0, 80]),
    ("send", "Left", [0, 75]),
    ("send", "Right", [0, 77]),
    ("send", "Home", [0, 71]),
    ("send", "End", [0, 79]),
    ("send", "PPage", [0, 73]),
    ("send", "NPage", [0, 81]),
    ("send", "IC", [0, 82]),
    ("send", "DC", [0, 83]),
    ("send", "F1", [0, 59]),
    ("send", "F10", [0, 68]),
    ("send", "F11", [0, 133]),
    ("send", "F12", [0, 134]),
    ("send", "Escape", [27]),
    ("type", "é", [130]),
    ("type", "€", [0, 255]),           # no code-page-437 code: a key of its own
    ("send", "C-c", [3]),              # a key, not a signal
    ("send", "C-Space", [0, 3]),       # NUL, and it swallows nothing
    ("bytes", b"\n", [10]),            # Ctrl+J, not Enter
    ("send", "BTab", [0, 15]),         # Shift+Tab
    ("bytes", b"\x1b\x1b[A", [0, 152]),  # rxvt's Alt+Up, not ESC
    ("bytes", b"\x1b\x1b[11~", [0, 104]),  # rxvt's Alt+F1
    ("bytes", b"\x1ba", [0, 0]),       # xterm's Alt+a with metaSendsEscape
    ("send", "C-Up", [0, 72]),
    ("bytes", b"\x1b[7~", [0, 71]),    # rxvt Home
    ("bytes", b"\x1b[[A", [0, 59]),    # Linux console F1
    ("bytes", b"\x1b[11~", [0, 59]),   # VT220 F1
    ("bytes", b"\x1b[99~", [0, 0]),    # unknown: one key without a character
    ("type", "z", [122]),
]


def test_keys():
    t = demo()
    check(t.wait_for("ready"), "keys: the demo drew its screen")
    want = []
    for how, what, codes in KEYS:
        {"type": t.type, "send": t.send, "bytes": t.send_bytes}[how](what)
        want += codes
        # One key at a time, and past the ESC wait, so that a lone ESC stays alone.
        got = keys_logged(t, len(want), timeout=0.3 if not codes else 3)
        check(got == want, "keys: after %s %r got %r, want %r" % (how, what, got[-6:], want[-6:]))
        want = got if len(got) > len(want) else want
        time.sleep(0.15)
    t.send("C-x")
    check(t.wait_exit() == 0, "keys: normal end")
    t.close()


# How the program ends, and the status the shell around it sees.
ENDINGS = [
    ("normal end", "C-x", 0),
    ("exit() from a routine", "!", 7),
    ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM),
    ("SIGINT", signal.SIGINT, 128 + signal.SIGINT),
    ("SIGQUIT", signal.SIGQUIT, 128 + signal.SIGQUIT),
    ("SIGHUP", signal.SIGHUP, 0),
]

WRAPPED = 'stty -a > before.txt; "$0"; echo $? > status.txt; stty -a > after.txt'


def test_terminal_restored():
    for name, how, status in ENDINGS:
        t = demo(argv=["sh", "-c", WRAPPED, DEMO])
        check(t.wait_for("ready"), name + ": the demo drew its screen")
        if isinstance(how, str):
            t.send(how)
        else:
            os.kill(child_of(t.pid()), how)
        t.wait_exit()
        with open(os.path.join(t.place, "status.txt")) as f:
            check(int(f.read()) == status, name + ": exit status %d" % status)
        before = open(os.path.join(t.place, "before.txt")).read()
        after = open(os.path.join(t.place, "after.txt")).read()
        check(before == after, name + ": stty -a as before")
        check(t.wait_for("CONSOLE DEMO", 1), name + ": the drawing stays")
        t.close()


# A shell with job control around the demo: the stop really stops it, and fg, at Enter,
# brings it back.
JOB_CONTROL = 'set -m; "$0"; stty -a > stopped.txt; printf "shell was here"; read line; fg'


def test_stop_resume_resize():
    t = demo(argv=["sh", "-c", JOB_CONTROL, DEMO])
    check(t.wait_for("ready"), "stop: the demo drew its screen")
    time.sleep(0.2)
    raw = stty_of(t)
    os.kill(child_of(t.pid()), signal.SIGTSTP)
    check(t.wait_for("shell was here"), "stop: the shell has the terminal")
    given_back = open(os.path.join(t.place, "stopped.txt")).read()
    check(" icanon" in given_back and " echo" in given_back, "stop: the terminal given back")
    t.send("Enter")
    check(t.wait_for("CONSOLE DEMO"), "resume: the screen drawn again")
    check(not t.wait_for("shell was here", 0.3), "resume: the whole screen drawn again")
    check(stty_of(t) == raw, "resume: raw mode again")
    t.type("k")
    check(keys_logged(t, 1) == [107], "resume: keys read again")

    with open(t.tty(), "w") as tty:
        tty.write("\x1b[H\x1b[2Jjunk")
    t.resize(100, 30)
    check(t.wait_for("CONSOLE DEMO"), "resize: the screen drawn again")
    check_drawing(t, "after resize")
    t.send("C-x")
    check(t.wait_exit() == 0, "resize: normal end")
    t.close()


def test_stop_that_the_system_discards():
    # Started straight from tmux, the demo's process group has no shell to stop it for:
    # the system discards the stop, and the demo must not go on in the shell's modes.
    t = demo()
    check(t.wait_for("ready"), "discarded stop: the demo drew its screen")
    time.sleep(0.2)
    raw = stty_of(t)
    with open(t.tty(), "w") as tty:
        tty.write("\x1b[H\x1b[2Jshell was here")
    os.kill(t.pid(), signal.SIGTSTP)
    check(t.wait_for("CONSOLE DEMO"), "discarded stop: the screen drawn again")
    check(not t.wait_for("shell was here", 0.3), "discarded stop: the whole screen drawn again")
    check(stty_of(t) == raw, "discarded stop: raw mode at once")
    t.type("k")
    check(keys_logged(t, 1) == [107], "discarded stop: keys read")
    t.send("C-x")
    check(t.wait_exit() == 0, "discarded stop: normal end")
    t.close()


# xterm's metaSendsEscape: saved and set at the start, and again after a stop; switched off
# and put back on every way out.
META_ON, META_AGAIN, META_BACK = b"\x1b[?1036s\x1b[?1036h", b"\x1b[?1036h", b"\x1b[?1036l\x1b[?1036r"


def read_pty(fd, until=None, timeout=5):
    """What the program wrote, up to `until` or to its end."""
    out, end = b"", time.monotonic() + timeout
    while time.monotonic() < end and not (until and until(out)):
        if not select.select([fd], [], [], 0.1)[0]:
            continue
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            break  # the program has ended: the terminal is gone
        if not chunk:
            break
        out += chunk
    return out


def run_on_pty(ending):
    """The demo's bytes on a terminal of its own, ended by a key or a signal."""
    place = folder()
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(place)
        os.environ["TERM"] = "xterm"
        os.execv(DEMO, [DEMO])
    out = read_pty(fd, lambda o: b"ready" in o)
    if isinstance(ending, bytes):
        os.write(fd, ending)
    else:
        os.kill(pid, ending)
        if ending == signal.SIGTSTP:  # discarded: the demo goes on, and ends at Ctrl-X
            out += read_pty(fd, lambda o: o.count(b"\x1b[2J") >= 2)
            os.write(fd, b"\x18")
    out += read_pty(fd)
    os.close(fd)
    os.waitpid(pid, 0)
    return out


def test_modes_on_every_way_out():
    for name, ending in [("normal end", b"\x18"), ("exit()", b"!"), ("SIGTERM", signal.SIGTERM),
                         ("SIGHUP", signal.SIGHUP), ("discarded stop", signal.SIGTSTP)]:
        out = run_on_pty(ending)
        first = out.find(b"\x1b[2J")
        check(0 <= out.find(META_ON) < first, name + ": Alt as ESC before the first frame")
        last_on = out.rfind(META_AGAIN)
        check(out.rfind(META_BACK) > last_on >= 0, name + ": Alt put back at the end")
        if ending == signal.SIGTSTP:
            back = out.find(META_BACK)
            check(first < back < out.find(META_ON, back) < out.rfind(b"\x1b[2J"),
                  name + ": put back, then set again before the screen is drawn again")


def test_refusals():
    cases = [
        ("70x20", [DEMO], 70, 20, "80x24"),
        ("79x25", [DEMO], 79, 25, "80x24"),
        ("80x23", [DEMO], 80, 23, "80x24"),
        ("stdin not a terminal", ["sh", "-c", '"$0" < /dev/null', DEMO], 80, 25, "terminal"),
        ("stdout not a terminal", ["sh", "-c", '"$0" > out.txt', DEMO], 80, 25, "terminal"),
    ]
    for name, argv, cols, rows, text in cases:
        t = demo(rows, cols, argv=argv)
        check(t.wait_exit() == 2, name + ": status 2")
        check(t.wait_for(text, 1), name + ": says why")
        check(not t.wait_for("CONSOLE", 0.1), name + ": nothing drawn")
        out = os.path.join(t.place, "out.txt")
        if os.path.exists(out):
            check(os.path.getsize(out) == 0, name + ": nothing drawn on the standard output")
        t.close()


def main():
    if not os.path.exists(DEMO):
        print("no console_demo in", os.path.dirname(DEMO))
        return 1
    for test in [test_drawing, test_eight_colours, test_drawing_without_utf8, test_keys, test_terminal_restored,
                 test_stop_resume_resize, test_stop_that_the_system_discards, test_modes_on_every_way_out,
                 test_refusals]:
        print("--", test.__name__)
        test()
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

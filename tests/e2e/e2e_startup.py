"""e2e_startup.py — the start of a run in a real terminal, at 80x25 and 80x24: the
not-configured notice, the first-use address prompt and the main screen it leads to, the
way out of that prompt, a start with the address already saved, and keys typed before the
program has taken the terminal.

    python3 e2e_startup.py BINDIR
"""

import datetime
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, check, failures, folder_with, row, shows  # noqa: E402

BIN = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "veldran"))
LAYOUT = "5 10 8 12 8 60 20 8 30 8\r\n"


def run_in(folder, rows, argv=None):
    return Term(argv or [BIN], folder, cols=80, rows=rows)


def fresh_folder(layout=True, address=None):
    return folder_with("start", LAYOUT if layout else None, address)


def not_configured(rows):
    name = "not configured %dx%d" % (80, rows)
    folder = fresh_folder(layout=False)
    # Something on the screen first: the notice is printed below it and leaves it there.
    argv = ["sh", "-c", "printf 'BEFORE THE RUN\\n'; exec \"$0\"", BIN]
    with run_in(folder, rows, argv) as t:
        status = t.wait_exit()
        screen = t.screen()
        check(status == 0, "%s: exit status %d" % (name, status))
        check(screen[0].rstrip() == "BEFORE THE RUN", "%s: earlier text kept: %r" % (name, screen[0]))
        check(all(r.strip() == "" for r in screen[1:6]), "%s: five line ends first" % name)
        want = ["        You have not configured the program yet!",
                "        Please do so by following the instructions contained",
                "        in the README.VLN file."]
        check([r.rstrip() for r in screen[6:9]] == want, "%s: notice %r" % (name, screen[6:9]))
        check(all(r.strip() == "" for r in screen[9:]), "%s: nothing after the notice" % name)
        check(t.cell(9, 7) == ("Y", 7, 0), "%s: plain colours %r" % (name, t.cell(9, 7)))
    check(os.listdir(folder) == [], "%s: no file written: %r" % (name, os.listdir(folder)))
    shutil.rmtree(folder)


def is_box(ch):
    return ch == " " or "\u2500" <= ch <= "\u257f"


def main_screen(t, name, lines):
    """The main screen outside the beginning-balance panel (10,12)-(71,16)."""
    check(t.wait_for("BEGINNING BALANCE"), "%s: the cycle asks for the balance" % name)
    for y in (2, 3, 4):
        text = row(t, y, 18, 62)
        check(text.strip() != "" and all(is_box(c) for c in text),
              "%s: banner row %d %r" % (name, y, text))
        check(all(shows(t.cell(x, y), 14, 1) for x in range(18, 63)),
              "%s: banner row %d yellow on blue" % (name, y))
    check(row(t, 5, 18, 62) == "Version 2.1             Press ESCAPE to exit.",
          "%s: version line %r" % (name, row(t, 5, 18, 62)))
    check(t.cell(18, 5) == ("V", 7, 1), "%s: version line grey on blue" % name)
    for i, line in enumerate(lines):
        got = row(t, 7 + i, 8, 7 + len(line))
        check(got == line, "%s: address line %d %r" % (name, i + 1, got))
        check(t.cell(8, 7 + i)[1:] == (0, 7), "%s: address black on grey" % name)
    check(row(t, 7, 63, 71) == "_" * 9, "%s: check number rule" % name)
    year = str(datetime.date.today().year)
    check(row(t, 9, 58, 71) == "________  " + year, "%s: date rule %r" % (name, row(t, 9, 58, 71)))
    check(row(t, 11, 8, 17) == "Pay to the", "%s: Pay to the" % name)
    check(row(t, 17, 8, 71) == "For " + "_" * 23 + " " * 7 + "_" * 30, "%s: For line" % name)
    check(t.cell(74, 18)[2] == 7 and t.cell(6, 6)[2] == 7, "%s: face grey" % name)
    check(all(t.cell(75, y)[2] == 0 for y in range(7, 20)), "%s: shadow column" % name)
    check(all(t.cell(x, 19)[2] == 0 for x in range(7, 76)), "%s: shadow row" % name)
    check(t.cell(6, 19)[2] == 1 and t.cell(75, 6)[2] == 1, "%s: blue beside the shadow" % name)
    check(t.cell(1, 1) == (" ", 7, 1), "%s: screen cleared in blue" % name)


def first_use(rows, typed, lines, saved):
    name = "first use 80x%d" % rows
    folder = fresh_folder()
    with run_in(folder, rows) as t:
        check(t.wait_for("Please enter your name and address on three lines."), name + ": prompt")
        check(row(t, 11, 14, 63) == "Please enter your name and address on three lines.",
              "%s: prompt at (14,11)" % name)
        check(t.cell(14, 11) == ("P", 15, 4) and t.cell(10, 10)[2] == 4 and
              t.cell(70, 15)[2] == 4, "%s: red panel (10,10)-(70,15)" % name)
        check(t.cell(20, 12)[2] == 0 and t.cell(60, 14)[2] == 0 and t.cell(19, 12)[2] == 4 and
              t.cell(61, 14)[2] == 4, "%s: black box (20,12)-(60,14)" % name)
        check(t.cell(9, 10)[2] == 1 and t.cell(71, 15)[2] == 1, "%s: nothing outside" % name)
        check(t.cursor() == (20, 12), "%s: cursor in the box %r" % (name, t.cursor()))
        check(not os.path.exists(os.path.join(folder, "RETURN.ADR")),
              "%s: no file until the lines are typed" % name)
        for line in typed:
            t.type(line)
            t.send("Enter")
        check(t.wait_for("Thank you.  Press any key . . ."), name + ": key wait")
        check(row(t, 15, 19, 49) == "Thank you.  Press any key . . ." and
              t.cell(19, 15) == ("T", 15, 4), "%s: thanks at (19,15)" % name)
        check(row(t, 12, 20, 19 + len(typed[0][:41])) == typed[0][:41], "%s: echo" % name)
        t.type("x")
        main_screen(t, name, lines)
        t.send("Escape")
        status = t.wait_exit()
        check(status == 0, "%s: ESC at the balance ends with 0, got %d" % (name, status))
    with open(os.path.join(folder, "RETURN.ADR"), "rb") as f:
        got = f.read()
    check(got == saved, "%s: RETURN.ADR %r" % (name, got))
    shutil.rmtree(folder)


def address_saved(rows):
    name = "address saved 80x%d" % rows
    saved = b"Pat Smith\r\n22 Oak Lane\r\nRiverton, NY 10101\r\n"
    folder = fresh_folder(address=saved)
    with run_in(folder, rows) as t:
        main_screen(t, name, ["Pat Smith", "22 Oak Lane", "Riverton, NY 10101"])
        check(not t.wait_for("Please enter your name", timeout=0), "%s: no prompt" % name)
        t.send("Escape")
        check(t.wait_exit() == 0, "%s: exit status" % name)
    with open(os.path.join(folder, "RETURN.ADR"), "rb") as f:
        check(f.read() == saved, "%s: RETURN.ADR untouched" % name)
    shutil.rmtree(folder)


# The shell's view of the run: the terminal settings before and after, and the status.
WRAPPED = 'stty -a > before.txt; "$0"; echo $? > status.txt; stty -a > after.txt'


def interrupted_at_prompt(name, keys):
    """Ctrl-C, or Ctrl-D on an empty line, at the address prompt ends the run as SIGINT
    does: status 130, the terminal as it was, a cleared screen and no RETURN.ADR."""
    folder = fresh_folder()
    with run_in(folder, 25, ["sh", "-c", WRAPPED, BIN]) as t:
        check(t.wait_for("Please enter your name and address on three lines."), name + ": prompt")
        t.type("Jo Doe")
        t.send("Enter")
        for key in keys:
            t.send(key) if key.startswith("C-") else t.type(key)
        t.wait_exit()
        screen = t.screen()
        check(all(r.strip() == "" for r in screen), "%s: screen cleared %r" % (name, screen[:16]))
        check(shows(t.cell(1, 1), 7, 0), "%s: grey on black %r" % (name, t.cell(1, 1)))
    with open(os.path.join(folder, "status.txt")) as f:
        status = int(f.read())
    check(status == 130, "%s: exit status %d" % (name, status))
    with open(os.path.join(folder, "before.txt")) as f, \
            open(os.path.join(folder, "after.txt")) as g:
        check(f.read() == g.read(), name + ": stty -a as before")
    check(not os.path.exists(os.path.join(folder, "RETURN.ADR")), name + ": no RETURN.ADR")
    shutil.rmtree(folder)


# Started only once the file "go" is there: the keys are typed before it, in the terminal's
# line mode, which echoes them and makes each Enter an LF.
LATE_START = 'while [ ! -e go ]; do sleep 0.05; done; exec "$0"'
CHECK_KEYS = ["250", "Enter", "Enter", "12/25", "Enter", "92", "Enter", "PAYEE A", "Enter",
              "12.50", "Enter", "RENT", "Enter"]
TYPED_AHEAD = [
    ("at the balance", b"Pat Smith\r\n22 Oak Lane\r\nRiverton\r\n", CHECK_KEYS),
    ("at the address prompt", None, ["Jo Doe", "Enter", "1 Main St", "Enter", "Town", "Enter",
                                     "x"] + CHECK_KEYS),
]


def typed_ahead(name, address, keys):
    """Keys typed before the program takes the terminal keep their Enters: each field gets
    what was typed for it, and the run reaches the first question."""
    name = "typed ahead " + name
    folder = fresh_folder(address=address)
    with run_in(folder, 25, ["sh", "-c", LATE_START, BIN]) as t:
        for key in keys:
            t.send(key) if key == "Enter" else t.type(key)
        check(t.wait_for("RENT"), name + ": the keys echoed by the line mode")
        open(os.path.join(folder, "go"), "w").close()
        check(t.wait_for("IS EVERYTHING CORRECT?"), "%s: the first question %r" %
              (name, t.screen()[8:21]))
        check(row(t, 12, 8, 50) == "Order of PAYEE A" + "_" * 27, "%s: payee %r" %
              (name, row(t, 12, 8, 50)))
        check(row(t, 20, 33, 48) == "Balance: $250.00", "%s: balance %r" %
              (name, row(t, 20, 33, 48)))
    if address is None:
        with open(os.path.join(folder, "RETURN.ADR"), "rb") as f:
            got = f.read()
        check(got == b"Jo Doe\r\n1 Main St\r\nTown\r\n", "%s: RETURN.ADR %r" % (name, got))
    shutil.rmtree(folder)


for case in TYPED_AHEAD:
    typed_ahead(*case)
interrupted_at_prompt("Ctrl-C in a line", ["1 Ma", "C-c"])
interrupted_at_prompt("Ctrl-D on an empty line", ["C-d"])
for rows in (25, 24):
    not_configured(rows)
    address_saved(rows)
first_use(25, ["Jo Doe", "1 Main St", "Springfield 12345"],
          ["Jo Doe", "1 Main St", "Springfield 12345"],
          b"Jo Doe\r\n1 Main St\r\nSpringfield 12345\r\n")
# A typed line longer than 39 characters spills into the next address line.
long_line = "Dr. Josephine Q. Public-Worthington III, Esq."
first_use(24, [long_line, "Springfield"],
          [long_line[:39], long_line[39:], "Springfield"],
          long_line[:39].encode() + long_line[39:].encode() + b"\r\nSpringfield\r\n")

print("%d failure(s)" % len(failures) if failures else "all start-up checks passed")
sys.exit(1 if failures else 0)

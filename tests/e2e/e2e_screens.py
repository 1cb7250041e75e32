"""e2e_screens.py — every screen of a run, whole, in a real terminal, against the files of
screens/: the not-configured notice, the first-use address prompt, the main screen with
the beginning-balance panel (80x25 and 80x24), the check face at the first field and
filled in at the question, the load-the-check panel, the printer-not-ready prompt, the
question for another check, the list question and the closing screen.

    python3 e2e_screens.py BINDIR
    VELDRAN_UPDATE_SCREENS=1 python3 e2e_screens.py BINDIR   # rewrites screens/ (make screens)

The date rule shows the current year until a date is typed: it is masked (see golden.py);
every date typed is a fixed one.
"""

import datetime
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from golden import expect_screen  # noqa: E402
from harness import Term, check, failures, folder_with  # noqa: E402

BIN = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "veldran"))
LAYOUT = "5 10 8 12 8 60 11 3 18 5\r\n"
ADDRESS = b"A. PAYER\r\n1 MAIN STREET\r\nSPRINGFIELD\r\n"
# Where the date rule shows the year: "________  YYYY" from (58,9).
YEAR = [(68, 9, str(datetime.date.today().year))]


def fresh_folder(layout=True, address=ADDRESS):
    return folder_with("screens", LAYOUT if layout else None, address)


class Run:
    """The program in a fresh folder; each step waits for its text before it types."""

    def __init__(self, rows=25, **folder):
        self.folder = fresh_folder(**folder)
        self.t = Term([BIN], self.folder, rows=rows)

    def wait(self, text):
        ok = self.t.wait_for(text)
        check(ok, "%r on the screen:\n%s" % (text, "\n".join(self.t.screen())))
        return ok

    def field(self, prompt, text):
        self.wait(prompt)
        self.t.type(text)
        self.t.send("Enter")

    def close(self):
        self.t.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def fill_the_check(r):
    r.field("ENTER CHECK NUMBER", "1001")
    r.field("TYPE MONTH & DAY", "12/25")
    r.field("TYPE THE YEAR", "92")
    r.field("PLEASE ENTER PAYEE", "CITY WATER")
    r.field("PLEASE ENTER DOLLAR AMOUNT", "46.52")
    r.field('"For" ITEM. (OPTIONAL)', "WATER BILL")


def not_configured():
    r = Run(layout=False, address=None)
    try:
        r.t.wait_exit()
        expect_screen(r.t, "not_configured")
    finally:
        r.close()


def first_use():
    r = Run(address=None)
    try:
        r.wait("Please enter your name and address on three lines.")
        expect_screen(r.t, "address_prompt")
        for line in ("JO DOE", "1 MAIN ST", "SPRINGFIELD 12345"):
            r.t.type(line)
            r.t.send("Enter")
        r.wait("Thank you.  Press any key . . .")
        expect_screen(r.t, "address_thanks")
    finally:
        r.close()


def balance_at_24_rows():
    r = Run(rows=24)
    try:
        r.wait("PLEASE ENTER THE BEGINNING BALANCE")
        expect_screen(r.t, "balance_24", YEAR)
    finally:
        r.close()


# One whole run: the balance, a check filled in and printed, no other, no list.
def whole_run():
    r = Run()
    try:
        r.wait("PLEASE ENTER THE BEGINNING BALANCE")
        expect_screen(r.t, "balance", YEAR)
        r.t.type("500.00")
        r.t.send("Enter")
        r.wait("ENTER CHECK NUMBER")
        expect_screen(r.t, "check_number", YEAR)
        fill_the_check(r)
        r.wait("IS EVERYTHING CORRECT?")
        expect_screen(r.t, "correct")
        r.t.type("y")
        r.wait("DO YOU WANT TO PRINT THE CHECK?")
        r.t.type("y")
        r.wait("PRESS LOAD KEYS")
        expect_screen(r.t, "load")
        r.t.type(" ")
        r.wait("PRINT ANOTHER CHECK?")
        expect_screen(r.t, "another")
        r.t.type("n")
        r.wait("LIST OF CHECKS YOU HAVE JUST PRINTED")
        expect_screen(r.t, "list")
        r.t.type("n")
        check(r.t.wait_exit() == 0, "whole run: exit status 0")
        expect_screen(r.t, "closing")
    finally:
        r.close()


# PRN is a folder, so the printer cannot be opened: the prompt over the filled check.
def printer_not_ready():
    r = Run()
    try:
        os.mkdir(os.path.join(r.folder, "PRN"))
        r.wait("PLEASE ENTER THE BEGINNING BALANCE")
        r.t.type("500.00")
        r.t.send("Enter")
        fill_the_check(r)
        r.wait("IS EVERYTHING CORRECT?")
        r.t.type("y")
        r.wait("DO YOU WANT TO PRINT THE CHECK?")
        r.t.type("y")
        r.wait("PRESS LOAD KEYS")
        r.t.type(" ")
        r.wait("PRINTER NOT READY")
        expect_screen(r.t, "printer_not_ready")
    finally:
        r.close()


if __name__ == "__main__":
    if not os.access(BIN, os.X_OK):
        print("no program at", BIN)
        sys.exit(1)
    for step in (not_configured, first_use, balance_at_24_rows, whole_run, printer_not_ready):
        step()
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("ok")

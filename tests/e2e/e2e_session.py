"""e2e_session.py — whole runs in a real terminal: checks printed into PRN and logged in
CHECK.LOG, the list, the closing screen left for the shell, the ways a check leaves
no trace (ESC at the load panel, "N" at the questions, a printer that failed), letters
typed in a Latin-1 terminal, and bytes that make no character heard at a field and at a
question."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, row, run_tests  # noqa: E402

BINARY = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "veldran"))
LAYOUT = "5 10 12 8 12 60 17 3 29 6\n"
ESC = "\033"


def job(date, payee, dollars, words, memo):
    return (ESC + "&l0L" + ESC + "&l12D" + ESC + "&a5R" + ESC + "&a12C" + date +
            ESC + "&a12R" + ESC + "&a10C" + payee + ESC + "&a62C" + dollars +
            ESC + "&a17R" + ESC + "&a5C" + words + ESC + "&a29R" + ESC + "&a8C" + memo +
            ESC + "E")


def list_line(number, date, payee, dollars, memo):
    return "%8s   %-15s   %-35s %12s   %-25s\r\n" % (number, date, payee, dollars, memo)


def log_line(number, date, payee, dollars, memo):
    return "%-8s %-15s %-40s %12s %-20s\r\n" % (number, date, payee, dollars, memo)


LIST_HEAD = ESC + "(s16.66H" + "%8s   %-15s   %-35s %12s   %-25s\r\n\n" % (
    "NUMBER", "DATE", "PAYEE", "AMOUNT", "FOR")


class Run:
    """One run of the program in a fresh folder with a layout and a return address."""

    def __init__(self, make_prn_a_folder=False, env=None, before=None, args=()):
        self.folder = tempfile.mkdtemp(prefix="veldran-e2e-session-")
        if before:
            before(self)
        with open(os.path.join(self.folder, "VELDRAN.CFG"), "w") as f:
            f.write(LAYOUT)
        with open(os.path.join(self.folder, "RETURN.ADR"), "wb") as f:
            f.write(b"JO DOE\r\n1 MAIN ST\r\nTOWN\r\n")
        if make_prn_a_folder:
            os.mkdir(self.path("PRN"))
        self.t = Term([BINARY] + list(args), self.folder, env=env)
        self.expect("BEGINNING BALANCE")
        self.t.type("500.00")
        self.t.send("Enter")

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read().decode("latin-1")
        except FileNotFoundError:
            return None

    def expect(self, text, timeout=5):
        if not self.t.wait_for(text, timeout):
            raise AssertionError("%r not on the screen:\n%s" % (text, "\n".join(self.t.screen())))

    def key(self, prompt, k):
        self.expect(prompt)
        self.t.type(k)

    def enter_check(self, payee, dollars, memo, number=""):
        self.expect("ENTER CHECK NUMBER")
        self.t.type(number)
        self.t.send("Enter")
        self.expect("TYPE MONTH & DAY")
        self.t.type("12/25")
        self.t.send("Enter")
        self.expect("TYPE THE YEAR")
        self.t.type("92")
        self.t.send("Enter")
        self.expect("PLEASE ENTER PAYEE")
        if isinstance(payee, list):  # bytes typed slowly: each piece past the key reader's wait
            for piece in payee:
                self.t.send_bytes(piece)
                time.sleep(0.3)
        elif isinstance(payee, bytes):
            self.t.send_bytes(payee)  # as the terminal's own set has them
        else:
            self.t.type(payee)
        self.t.send("Enter")
        self.expect("PLEASE ENTER DOLLAR AMOUNT")
        self.t.type(dollars)
        self.t.send("Enter")
        self.expect("ITEM. (OPTIONAL)")
        self.t.type(memo)
        self.t.send("Enter")

    def print_it(self):
        self.key("IS EVERYTHING CORRECT?", "y")
        self.key("DO YOU WANT TO PRINT THE CHECK?", "y")
        self.key("PRESS LOAD KEYS", " ")

    def close(self):
        self.t.close()
        shutil.rmtree(self.folder, ignore_errors=True)


DATE = "12/25     92"
WATER = (DATE, "CITY WATER", "46.52", "* FORTY-SIX AND 52/100 *", "WATER BILL")
RENT = (DATE, "LANDLORD", "600.00", "* SIX HUNDRED  AND 00/100 *", "")


def test_two_checks_the_list_and_the_closing_screen():
    r = Run()
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check("LANDLORD", "600.00", "", number="1001")
        r.print_it()
        r.expect("Balance: $-146.52 ")  # overdrawn: shown with its sign
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "Y")
        assert r.t.wait_exit() == 0
        assert r.read("PRN") == (
            job(*WATER) + job(*RENT) + LIST_HEAD +
            list_line("1", DATE, "CITY WATER", "46.52", "WATER BILL") +
            list_line("1001", DATE, "LANDLORD", "600.00", "") +
            "\r\n\r\n\r\n2 CHECKS WERE PRINTED THIS SESSION TOTALING $646.52" + ESC + "E"), \
            repr(r.read("PRN"))
        assert r.read("CHECK.LOG") == (log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL") +
                                       log_line("1001", DATE, "LANDLORD", "600.00", ""))
        rows = r.t.screen()
        assert rows[1] == " " * 20 + "DID YOU REMEMBER TO SIGN YOUR CHECKS?" + " " * 23, rows
        assert rows[2] == " " * 13 + "Current entries have been written to CHECK.LOG file." + \
            " " * 15, rows
        assert all(row.strip() == "" for i, row in enumerate(rows) if i not in (1, 2)), rows
        assert r.t.cell(21, 2) == ("D", 15, 0)
        assert r.t.cell(65, 3) == (".", 15, 0)
        assert r.t.cursor() == (1, 22), r.t.cursor()
    finally:
        r.close()


def test_esc_at_the_load_panel_leaves_that_check_out():
    r = Run()
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check("LANDLORD", "600.00", "")
        r.key("IS EVERYTHING CORRECT?", "y")
        r.key("DO YOU WANT TO PRINT THE CHECK?", "y")
        r.expect("PRESS LOAD KEYS")
        r.t.send("Escape")
        assert r.t.wait_exit() == 1
        assert r.read("PRN") == job(*WATER)
        assert r.read("CHECK.LOG") == log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL")
        assert "SIGN YOUR CHECKS" not in "".join(r.t.screen())
    finally:
        r.close()


# A check answered "N" at "correct?" is typed again; one answered "N" at "print?" is
# dropped. Only the printed one reaches the balance, the total, the list and the log.
def test_checks_not_printed_leave_no_trace():
    r = Run()
    try:
        r.enter_check("WRONG NAME", "99.99", "")
        r.key("IS EVERYTHING CORRECT?", "n")
        r.enter_check("CITY WATER", "46.52", "WATER BILL", number="1")
        r.print_it()
        r.key("PRINT ANOTHER CHECK?", "y")
        r.enter_check("LANDLORD", "600.00", "")
        r.key("IS EVERYTHING CORRECT?", "y")
        r.key("DO YOU WANT TO PRINT THE CHECK?", "n")
        r.expect("Balance: $453.48")
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "y")
        assert r.t.wait_exit() == 0
        assert r.read("PRN") == job(*WATER) + LIST_HEAD + \
            list_line("1", DATE, "CITY WATER", "46.52", "WATER BILL") + \
            "\r\n\r\n\r\n1 CHECKS WERE PRINTED THIS SESSION TOTALING $46.52" + ESC + "E"
        assert r.read("CHECK.LOG") == log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL")
    finally:
        r.close()


# The printer fails; the user fixes it and asks for the job again: it is printed once and
# the check is recorded as usual.
def test_a_printer_fixed_and_retried_prints_the_check_once():
    r = Run(make_prn_a_folder=True)
    try:
        r.enter_check("CITY WATER", "46.52", "WATER BILL")
        r.print_it()
        r.expect("PRINTER NOT READY (Is a directory). R = RETRY, OTHER KEY = CANCEL")
        os.rmdir(r.path("PRN"))
        r.t.type("r")
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "n")
        assert r.t.wait_exit() == 0
        assert r.read("PRN") == job(*WATER)
        assert r.read("CHECK.LOG") == log_line("1", DATE, "CITY WATER", "46.52", "WATER BILL")
    finally:
        r.close()


def latin1_locale(r):
    """en_US.ISO-8859-1 made in the run's folder (LOCPATH), whatever this machine has. The C
    library's newlocale keeps a copy of LOCPATH that it never frees (24 bytes, once): the
    sanitizer build is told so, and reports any other leak as before. The frame is
    __argz_add_sep where llvm-symbolizer names it and argz_add_sep (the C library's exported
    alias) where the sanitizer names it alone: a suppression matches any part of the name."""
    with open(r.path("lsan.supp"), "w") as f:
        f.write("leak:argz_add_sep\n")
    os.mkdir(r.path("locales"))
    made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                           r.path("locales/en_US.ISO-8859-1")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    assert made.returncode == 0, "localedef (package locales): %s" % made.stdout.decode()


# In a Latin-1 terminal the letters come as single bytes; they reach the log as code page
# 437 (0x82, 0x81), and one that the code page lacks (0xD8) is kept out with a bell.
# tmux's capture of a Latin-1 pane drops those letters: the log is the witness.
def test_letters_typed_in_a_latin1_terminal_reach_the_log():
    r = Run(env={"LANG": "en_US.ISO-8859-1", "LC_ALL": "en_US.ISO-8859-1",
                 "LOCPATH": "locales",
                 "LSAN_OPTIONS": "suppressions=lsan.supp:print_suppressions=0"},
            before=latin1_locale)
    try:
        r.enter_check(b"Caf\xe9 M\xfc\xd8ller", "12.50", "")
        r.print_it()
        r.key("PRINT ANOTHER CHECK?", "n")
        r.key("LIST OF CHECKS YOU HAVE JUST PRINTED", "n")
        assert r.t.wait_exit() == 0
        assert r.read("CHECK.LOG") == log_line("1", DATE, "Caf\x82 M\x81ller", "12.50", ""), \
            repr(r.read("CHECK.LOG"))
        assert r.read("PRN") == job(DATE, "Caf\x82 M\x81ller", "12.50",
                                    "* TWELVE AND 50/100 *", ""), repr(r.read("PRN"))
    finally:
        r.close()


# Bytes that make no character in a UTF-8 or C locale (a Latin-1 terminal's e acute, 0xFF,
# a lone first byte, a euro sign cut short) are keys all the same, as a character that code
# page 437 lacks (the euro sign, the first row) is: at a field one bell, nothing stored, and
# the letter typed after it kept; at a question the answer that the euro sign gives.
NO_CHARACTER = [
    ("the euro sign", b"\xe2\x82\xac"),
    ("Latin-1 e acute", b"\xe9"),
    ("0xFF", b"\xff"),
    ("a lone 0xC3", b"\xc3"),
    ("a euro sign cut short", b"\xe2\x82"),
]


def heard_at_a_field_and_a_question(locale, typed):
    """The payee, the bells rung and the screen's last rows after the key at the first
    question."""
    r = Run(env={"LANG": locale, "LC_ALL": locale})
    try:
        output = r.path("output")  # all the program writes, the bells among it
        r.t._tmux("pipe-pane", "-O", "-t", r.t.target, "cat > " + shlex.quote(output))
        r.enter_check([b"A", typed, b"B"], "12.50", "")
        r.expect("IS EVERYTHING CORRECT?")
        payee = row(r.t, 12, 8, 20)
        with open(output, "rb") as f:
            bells = f.read().count(b"\a")
        r.t.send_bytes(typed)
        end = time.monotonic() + 5
        while "IS EVERYTHING CORRECT?" in "".join(r.t.screen()) and time.monotonic() < end:
            time.sleep(0.05)
        time.sleep(0.3)  # and whatever else the key answers
        return payee, bells, r.t.screen()[18:], r.read("PRN")
    finally:
        r.close()


def test_bytes_that_make_no_character_are_heard():
    for locale in ("C.UTF-8", "C"):
        euro = None
        for name, typed in NO_CHARACTER:
            what = "%s in %s" % (name, locale)
            payee, bells, last_rows, prn = heard_at_a_field_and_a_question(locale, typed)
            assert payee == "Order of AB__", "%s: payee %r" % (what, payee)
            assert bells == 1, "%s: %d bells at the field" % (what, bells)
            assert not any("IS EVERYTHING CORRECT?" in line or "CHECK NUMBER" in line
                           for line in last_rows), "%s: the question unanswered: %r" % (what, last_rows)
            assert prn is None, "%s: a check printed: %r" % (what, prn)
            euro = euro or last_rows
            assert last_rows == euro, "%s: %r, not as the euro sign: %r" % (what, last_rows, euro)


# The number field of the first check: N, the one after the log's last numbered check, or 1.
def test_the_first_check_offers_the_number_asked_for():
    def log_of(*numbers):
        def write(r):
            with open(r.path("CHECK.LOG"), "w", newline="") as f:
                f.write("".join(log_line(n, DATE, "CITY WATER", "46.52", "") for n in numbers))
        return write
    cases = [
        ("no option", [], log_of("1041"), "1________"),
        ("--first-number 1001", ["--first-number", "1001"], None, "1001_____"),
        ("log, a numeric last line", ["--first-number", "log"], log_of("1041", "1042"),
         "1043_____"),
        ("log, a last line of letters", ["--first-number=log"], log_of("1041", "VOID"),
         "1042_____"),
        ("log, no numbered line", ["--first-number", "log"], log_of("ABC"), "1________"),
        ("log, no log", ["--first-number", "log"], None, "1________"),
    ]
    for what, args, before, offered in cases:
        r = Run(args=args, before=before)
        try:
            r.expect("ENTER CHECK NUMBER")
            shown = r.t.screen()[6][62:71]
            assert shown == offered, "%s: %r" % (what, shown)
        finally:
            r.close()


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

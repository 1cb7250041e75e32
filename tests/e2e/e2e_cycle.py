"""e2e_cycle.py — the check entry cycle in a real terminal: the beginning balance, one
whole check typed on the face (an amount refused once, the check re-entered after "N")
up to the question for another check; ESC in a field, which ends the run with status 0
and nothing recorded, and ESC at the load-the-check panel, which ends it with status 1.

    python3 e2e_cycle.py BINDIR
"""

import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Term, check, failures, folder_with, row  # noqa: E402

BIN = os.path.abspath(os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "veldran"))
LAYOUT = "5 10 8 12 8 60 11 3 18 5\r\n"
ADDRESS = b"A. PAYER\r\n1 MAIN STREET\r\nSPRINGFIELD\r\n"

NUMBER_PROMPT = "ENTER CHECK NUMBER FOR RECORDS (PRESS ENTER TO ACCEPT NUMBER SHOWING)"
DATE_PROMPT = "TYPE MONTH & DAY (UP TO 8 CHARACTERS) OR PRESS ENTER FOR SYSTEM DATE"
YEAR_PROMPT = "TYPE THE YEAR (EXAMPLE: 92 FOR 1992), THEN PRESS ENTER"
PAYEE_PROMPT = "PLEASE ENTER PAYEE"
AMOUNT_PROMPT = "PLEASE ENTER DOLLAR AMOUNT INCLUDING CENTS [Ex. 46.52]"
MEMO_PROMPT = 'PLEASE ENTER "For" ITEM. (OPTIONAL)'
CORRECT_PROMPT = "IS EVERYTHING CORRECT? [Press Y for Yes, N for No]"
PRINT_PROMPT = "DO YOU WANT TO PRINT THE CHECK? [Press Y for Yes, N for No]"
ANOTHER_PROMPT = " DO YOU WANT TO PRINT ANOTHER CHECK? [Y/N] "


def fresh_folder():
    return folder_with("cycle", LAYOUT, ADDRESS)


def bar(t):
    return row(t, 22, 5, 75)


def wait_prompt(t, prompt, name):
    end = time.monotonic() + 5
    while prompt not in bar(t) and time.monotonic() < end:
        time.sleep(0.05)
    check(prompt in bar(t), "%s: waits for %r, bar %r" % (name, prompt, bar(t)))


def field(t, text, prompt, name):
    """Types a field once its prompt is up, then Enter."""
    wait_prompt(t, prompt, name)
    t.type(text)
    t.send("Enter")


def whole_check():
    name = "whole check"
    folder = fresh_folder()
    with Term([BIN], folder) as t:
        if not t.wait_for("PLEASE ENTER THE BEGINNING BALANCE [Without commas]"):
            check(False, "%s: balance panel; screen %r" % (name, t.screen()))
            return
        check(row(t, 14, 34, 34) == "$", "%s: dollar sign at (34,14)" % name)
        t.type("500.00")
        t.send("Enter")

        # First try, answered "N" at the question: nothing of it stays.
        field(t, "", NUMBER_PROMPT, name)
        field(t, "", DATE_PROMPT, name)
        field(t, "FIRST TRY", PAYEE_PROMPT, name)
        field(t, "1.00", AMOUNT_PROMPT, name)
        field(t, "", MEMO_PROMPT, name)
        wait_prompt(t, CORRECT_PROMPT, name)
        check(not t.cursor_visible(), "%s: no cursor at the question" % name)
        t.type("N")

        wait_prompt(t, NUMBER_PROMPT, name)
        check(row(t, 7, 63, 71) == "2________", "%s: re-entry offers 2: %r" % (name, row(t, 7, 63, 71)))
        check(row(t, 12, 17, 26) == "__________", "%s: payee cleared on re-entry" % name)
        check(row(t, 20, 32, 49) == " Balance: $500.00 ", "%s: balance %r" % (name, row(t, 20, 32, 49)))
        t.type("1001")
        t.send("Enter")
        field(t, "12/25", DATE_PROMPT, name)
        wait_prompt(t, YEAR_PROMPT, name)
        century = "   12/25, %d__" % (time.localtime().tm_year // 100)  # today's, until typed
        check(row(t, 9, 58, 71) == century, "%s: typed date %r" % (name, row(t, 9, 58, 71)))
        check(t.cursor() == (70, 9), "%s: year cursor %r" % (name, t.cursor()))
        t.type("92")
        t.send("Enter")
        field(t, "ACME CO", PAYEE_PROMPT, name)

        field(t, "12", AMOUNT_PROMPT, name)  # refused: no cents
        wait_prompt(t, "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.", name)
        check(row(t, 12, 63, 71) == "_________", "%s: amount blanked %r" % (name, row(t, 12, 63, 71)))
        check(t.cell(63, 12) == ("_", 0, 7), "%s: blank in black %r" % (name, t.cell(63, 12)))
        t.type("12.50")
        t.send("Enter")

        field(t, "RENT", MEMO_PROMPT, name)
        wait_prompt(t, CORRECT_PROMPT, name)
        check(row(t, 7, 63, 71) == "1001_____", "%s: number %r" % (name, row(t, 7, 63, 71)))
        check(row(t, 9, 58, 71) == "   12/25, 1992", "%s: date %r" % (name, row(t, 9, 58, 71)))
        check(row(t, 12, 17, 26) == "ACME CO___", "%s: payee %r" % (name, row(t, 12, 17, 26)))
        check(t.cell(17, 12) == ("A", 4, 7), "%s: red on light grey %r" % (name, t.cell(17, 12)))
        check(row(t, 12, 63, 71) == "12.50____", "%s: amount %r" % (name, row(t, 12, 63, 71)))
        check(row(t, 14, 8, 29) == "* TWELVE AND 50/100 *_",
              "%s: words %r" % (name, row(t, 14, 8, 29)))
        check(row(t, 17, 12, 17) == "RENT__", "%s: memo %r" % (name, row(t, 17, 12, 17)))
        t.type("Y")
        wait_prompt(t, PRINT_PROMPT, name)
        t.type("N")
        wait_prompt(t, ANOTHER_PROMPT, name)
        start = 40 - len(ANOTHER_PROMPT) // 2
        check(row(t, 22, start, start + len(ANOTHER_PROMPT) - 1) == ANOTHER_PROMPT,
              "%s: centred with its blanks" % name)
        check(t.cell(start + 1, 22) == ("D", 14, 4), "%s: bar colours %r" % (name, t.cell(start + 1, 22)))
        check(not t.dead(), "%s: still running" % name)
    check(not os.path.exists(os.path.join(folder, "CHECK.LOG")), "%s: nothing logged" % name)
    shutil.rmtree(folder)


def nothing_recorded(folder):
    prn = os.path.join(folder, "PRN")
    return (not os.path.exists(os.path.join(folder, "CHECK.LOG"))
            and (not os.path.exists(prn) or os.path.getsize(prn) == 0))


def balance_panel_shown(t, name):
    if t.wait_for("BEGINNING BALANCE"):
        return True
    check(False, "%s: balance panel; screen %r" % (name, t.screen()))
    return False


def ended_on_a_cleared_screen(t, name, status_wanted, x=1, y=1):
    """The run ended with status_wanted on a blank light-grey-on-black screen."""
    status = t.wait_exit()
    check(status == status_wanted, "%s: exit status %d" % (name, status))
    check(all(r.strip() == "" for r in t.screen()), "%s: screen cleared" % name)
    check(t.cell(x, y) == (" ", 7, 0), "%s: light grey on black %r" % (name, t.cell(x, y)))


def escape_in_field():
    name = "ESC in a field"
    folder = fresh_folder()
    with Term([BIN], folder) as t:
        if not balance_panel_shown(t, name):
            return
        t.type("100")
        t.send("Enter")
        field(t, "", NUMBER_PROMPT, name)
        field(t, "", DATE_PROMPT, name)
        wait_prompt(t, PAYEE_PROMPT, name)
        t.type("HALF A PAY")
        t.send("Escape")
        ended_on_a_cleared_screen(t, name, 0)
    check(nothing_recorded(folder), "%s: nothing recorded: %r" % (name, os.listdir(folder)))
    shutil.rmtree(folder)


def escape_in_balance():
    name = "ESC in the balance"
    folder = fresh_folder()
    with Term([BIN], folder) as t:
        if not balance_panel_shown(t, name):
            return
        t.type("12")
        t.send("Escape")
        ended_on_a_cleared_screen(t, name, 0, 40, 13)
    check(nothing_recorded(folder), "%s: nothing recorded: %r" % (name, os.listdir(folder)))
    shutil.rmtree(folder)


def escape_at_load_panel():
    name = "ESC at the load-the-check panel"
    folder = fresh_folder()
    with Term([BIN], folder) as t:
        if not balance_panel_shown(t, name):
            return
        t.type("100")
        t.send("Enter")
        for text, prompt in (("", NUMBER_PROMPT), ("", DATE_PROMPT), ("ACME CO", PAYEE_PROMPT),
                             ("5.00", AMOUNT_PROMPT), ("", MEMO_PROMPT)):
            field(t, text, prompt, name)
        wait_prompt(t, CORRECT_PROMPT, name)
        t.type("Y")
        wait_prompt(t, PRINT_PROMPT, name)
        t.type("Y")
        check(t.wait_for("IN TO ENGAGE ROLLERS, PRESS LOAD KEYS, THEN PRESS ANY KEY."),
              "%s: the panel asks for the check" % name)
        check(row(t, 13, 12, 15) == "PLEA" and t.cell(12, 13) == ("P", 15, 4),
              "%s: white on red at (12,13) %r" % (name, t.cell(12, 13)))
        t.send("Escape")
        ended_on_a_cleared_screen(t, name, 1, 40, 13)
    check(nothing_recorded(folder), "%s: nothing recorded: %r" % (name, os.listdir(folder)))
    shutil.rmtree(folder)


if __name__ == "__main__":
    if not os.access(BIN, os.X_OK):
        print("no program at", BIN)
        sys.exit(1)
    whole_check()
    escape_in_field()
    escape_in_balance()
    escape_at_load_panel()
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("ok")

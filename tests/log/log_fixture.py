"""log_fixture.py — the built register over a log that the check writer made (fixture/):
each format's exact output and messages, the journal read back by hledger and the CSV by
Python's CSV reader, both summing to the totals the program printed at the end of its
sessions (fixture/SESSIONS), to the cent.

    log_fixture.py PATH/TO/veldran-log FIXTURE_FOLDER
"""

import csv
import decimal
import io
import os
import re
import shutil
import subprocess
import sys

PROGRAM, FIXTURE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
LOG = os.path.join(FIXTURE, "CHECK.LOG")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, stdin=None):
    return subprocess.run([PROGRAM, *args], input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=FIXTURE)


def expected(name):
    with open(os.path.join(FIXTURE, name), "rb") as f:
        return f.read()


def session_totals():
    """The count and the total of every session list the program printed."""
    count, total = 0, decimal.Decimal("0")
    with open(os.path.join(FIXTURE, "SESSIONS")) as f:
        for line in f:
            m = re.fullmatch(r"(\d+) CHECKS WERE PRINTED THIS SESSION TOTALING \$([0-9.]+)\n", line)
            check(m is not None, "a session total line: %r" % line)
            count += int(m.group(1))
            total += decimal.Decimal(m.group(2))
    return count, total


DAMAGED = b"veldran-log: CHECK.LOG:7: too short for a log line; skipped\n"
UNDATED = (b"veldran-log: CHECK.LOG:3: check 103: the date \"rent\" names no day; skipped"
           b" (--undated-as DATE gives it one)\n",
           b"veldran-log: CHECK.LOG:9: check 109: the date \"13/45     26\" names no day; skipped"
           b" (--undated-as DATE gives it one)\n")


def exact_outputs():
    """Each format over the log in the current folder (no file named): its output, its
    messages and the status that the damaged line gives."""
    for option, name, messages in (
            ("--csv", "expected.csv",
             DAMAGED + b"veldran-log: 9 lines read, 8 checks written, 1 skipped\n"),
            ("--qif", "expected.qif",
             UNDATED[0] + DAMAGED + UNDATED[1] +
             b"veldran-log: 9 lines read, 6 checks written, 3 skipped\n"),
            ("--ledger", "expected.ledger",
             UNDATED[0] + DAMAGED + UNDATED[1] +
             b"veldran-log: 9 lines read, 6 checks written, 3 skipped\n"),
            ("--summary", "expected.summary",
             DAMAGED + b"veldran-log: 9 lines read, 8 checks counted, 1 skipped\n")):
        r = run(option)
        check(r.stdout == expected(name), "%s gives %s:\n%s" % (option, name, r.stdout.decode()))
        check(r.stderr == messages, "%s tells:\n%s" % (option, r.stderr.decode()))
        check(r.returncode == 1, "%s ends with status 1, not %d" % (option, r.returncode))
    with open(LOG, "rb") as f:
        piped = run("--csv", "-", stdin=f.read())
    check(piped.stdout == expected("expected.csv"), "the log read from the standard input")


def csv_read_back(count, total):
    r = run("--csv", LOG)
    rows = list(csv.DictReader(io.StringIO(r.stdout.decode("utf-8"), newline="")))
    check(len(rows) == count, "the CSV has %d checks, the sessions %d" % (len(rows), count))
    summed = sum(decimal.Decimal(row["amount"]) for row in rows)
    check(summed == total, "the CSV sums to %s, the sessions to %s" % (summed, total))
    payees = [row["payee"] for row in rows]
    check("CAFé MüLLER" in payees and "SEñOR PEñA" in payees, "accents as UTF-8: %r" % payees)
    check("SMITH, JONES & CO" in payees, "a payee with a comma is one field: %r" % payees)
    check(rows[4]["memo"] == 'SAYS "FINAL" NOTICE', "quotes in a field: %r" % rows[4]["memo"])


def hledger_balance(count, total):
    """hledger reads the journal; every check is dated for it and the bank account's
    balance is the sessions' total taken out."""
    hledger = shutil.which("hledger")
    check(hledger is not None, "hledger is installed (tools/deps.sh)")
    if hledger is None:
        return
    journal = run("--ledger", "--undated-as", "2026-01-31", LOG)
    check(journal.returncode == 1, "the journal run still tells the damaged line")
    check(journal.stdout.count(b"\n    assets:checking  ") == count, "a transaction per check")
    r = subprocess.run([hledger, "-f", "-", "balance", "--flat", "-N"], input=journal.stdout,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    check(r.returncode == 0, "hledger reads the journal: %s" % r.stderr.decode())
    balances = {}
    for line in r.stdout.decode().splitlines():
        amount, account = line.split()
        balances[account] = decimal.Decimal(amount.replace("$", "").replace(",", ""))
    check(balances == {"assets:checking": -total, "expenses:unknown": total},
          "hledger's balance %r, the sessions' total %s" % (balances, total))


def main():
    count, total = session_totals()
    check(count == 8 and total == decimal.Decimal("2064.45"), "the sessions as printed")
    exact_outputs()
    csv_read_back(count, total)
    hledger_balance(count, total)
    if failures:
        sys.exit("%d failures" % len(failures))
    print("ok")


main()

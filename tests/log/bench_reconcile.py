"""bench_reconcile.py — the reconciliation at scale: a log of N lines and a bank CSV that pays
every tenth check, --reconcile against the CSV export of the same log (time and peak
memory), the statement's reading alone (the same statement against an empty log), and a
Python dictionary join of the same log and statement for the memory. It prints and never
fails; no test runs it.

    bench_reconcile.py PATH/TO/veldran-log [LINES ...]     (default 10000 100000 1000000)
"""

import os
import subprocess
import sys
import tempfile
import time

PROGRAM = os.path.abspath(sys.argv[1])
SIZES = [int(a) for a in sys.argv[2:]] or [10000, 100000, 1000000]

JOIN = r"""
import sys
log = {}
for line in open(sys.argv[1], encoding="cp437", newline="\r\n"):
    number = line[0:8].strip()
    log.setdefault(number, []).append((line[9:24].strip(), line[25:65].strip(),
                                       line[66:78].strip(), line[79:].strip()))
cleared = 0
with open(sys.argv[2]) as f:
    next(f)
    for row in f:
        date, name, amount, number = row.rstrip("\n").split(",")
        cleared += number in log
print(cleared, file=sys.stderr)
"""


def make(folder, lines):
    """CHECK.LOG of lines checks over seven years, numbers repeating every 100,000, and a
    statement that pays every tenth check a few days after its date."""
    log, bank = [], ["Date,Description,Amount,Check Number\n"]
    for k in range(lines):
        number = 1000 + k % 100000
        year, month, day = 20 + k * 7 // max(lines, 1), 1 + k % 12, 1 + k % 27
        cents = 100 + k * 37 % 100000
        amount = "%d.%02d" % (cents // 100, cents % 100)
        log.append("%-8s %-15s %-40s %12s %-20s\r\n" % (number, "%-10s%02d" % ("%d/%d" % (month, day), year),
                                                       "PAYEE %d" % (k % 5000), amount, "MEMO"))
        if k % 10 == 0:
            bank.append("%02d/%02d/20%02d,CHECK %d,-%s,%d\n" % (month, day + 1, year, number,
                                                                amount, number))
    with open(os.path.join(folder, "CHECK.LOG"), "w", encoding="cp437", newline="") as f:
        f.writelines(log)
    with open(os.path.join(folder, "bank.csv"), "w") as f:
        f.writelines(bank)
    open(os.path.join(folder, "EMPTY.LOG"), "w").close()


def measure(args, cwd):
    """Wall seconds and peak resident megabytes of one run."""
    start = time.perf_counter()
    p = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)


def main():
    print("%9s %10s %10s %9s %8s %10s %10s %9s" % ("lines", "csv s", "reconcile s", "ratio",
                                                   "stmt s", "rec MB", "join MB", "ratio"))
    for lines in SIZES:
        with tempfile.TemporaryDirectory() as tmp:
            make(tmp, lines)
            export, _, _ = measure([PROGRAM, "--csv", "CHECK.LOG"], tmp)
            rec, rec_mb, status = measure([PROGRAM, "--reconcile", "bank.csv", "CHECK.LOG"], tmp)
            stmt, _, _ = measure([PROGRAM, "--reconcile", "bank.csv", "EMPTY.LOG"], tmp)
            _, join_mb, _ = measure([sys.executable, "-c", JOIN, "CHECK.LOG", "bank.csv"], tmp)
            print("%9d %10.3f %10.3f %8.2fx %8.3f %10.1f %10.1f %8.2fx%s" %
                  (lines, export, rec, rec / export, stmt, rec_mb, join_mb, rec_mb / join_mb,
                   "" if status in (0, 1) else "  (status %d)" % status))


main()

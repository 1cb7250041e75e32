"""register_data.py — the register bench's inputs, the same for the program and its peers.

A CHECK.LOG of N lines in the check writer's columns (CR LF): numbers counting up from
100000 with a repeat now and then and a gap now and then, typed dates of 2025 and 2026,
payees from a short list (one with a comma, one with an ampersand), memos or none; a
CHECK.VOID of one void in a thousand lines; and a bank CSV that clears every other check,
pays one in a hundred for a cent more, and one in a thousand that the log lacks.
"""
import random

PAYEES = ["ACME HARDWARE", "CITY WATER", "LANDLORD", "SMITH, JONES & CO", "GAS & ELECTRIC",
          "SCHOOL FAIR", "PHARMACIE DU NORD", "CORNER GROCERY", "DR. A. WELLS", "TOWN TAX OFFICE"]
MEMOS = ["WATER BILL", "", "JANUARY RENT", "GROCERIES", "", "NOTICE 4", "", "INVOICE 17"]


def checks(n, seed=34):
    """(number, month, day, year, payee, cents, memo) for each of n lines."""
    rnd = random.Random(seed)
    number, out = 100000, []
    for i in range(n):
        if i and i % 997 == 0:
            num = out[i - 50][0]  # a number printed again
        else:
            number += 1 + (i % 1009 == 0)  # now and then a number left out
            num = number
        out.append((num, rnd.randint(1, 12), rnd.randint(1, 28), rnd.choice((25, 26)),
                    rnd.choice(PAYEES), rnd.randint(1, 999999), rnd.choice(MEMOS)))
    return out


def money(cents):
    return "%d.%02d" % (cents // 100, cents % 100)


def log_text(rows):
    lines = []
    for num, m, d, y, payee, cents, memo in rows:
        date = "%02d/%02d     %d" % (m, d, y)
        lines.append("%-8d %-15s %-40s %12s %-20s\r\n" % (num, date, payee, money(cents), memo))
    return "".join(lines).encode("ascii")


def void_text(rows):
    return "".join("%-8d %-10s LOST\r\n" % (rows[i][0], "2026-12-%02d" % (1 + i % 28))
                   for i in range(0, len(rows), 1000)).encode("ascii")


def statement_text(rows):
    lines = ["Date,Description,Amount,Check Number"]
    for i, (num, m, d, y, payee, cents, memo) in enumerate(rows):
        if i % 2:
            continue
        paid = cents + (i % 100 == 0)
        day = min(d + 2, 28)
        lines.append("%02d/%02d/20%d,CHECK %d,-%s,%d" % (m, day, y, num, money(paid), num))
        if i % 1000 == 0:
            lines.append("%02d/%02d/20%d,CHECK %d,-12.34,%d" % (m, day, y, 900000 + i, 900000 + i))
    return ("\n".join(lines) + "\n").encode("ascii")


def write(folder, n):
    import os
    rows = checks(n)
    for name, text in (("CHECK.LOG", log_text(rows)), ("CHECK.VOID", void_text(rows)),
                       ("statement.csv", statement_text(rows))):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text)

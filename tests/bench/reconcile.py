#!/usr/bin/env python3
"""reconcile.py — the register's reconciliation as a Python dictionary join, for the bench's
log and bank CSV (Date,Description,Amount,Check Number; every line a check), written as the
register's --reconcile --csv writes it.

    reconcile.py CHECK.LOG STATEMENT.CSV
"""
import csv
import datetime
import sys

STALE_DAYS = 180


def money(cents):
    return "%d.%02d" % (cents // 100, cents % 100)


def cents_of(text):
    whole, _, part = text.lstrip("-").partition(".")
    return int(whole) * 100 + int(part)


def read_log(path):
    """(number, date, payee, cents, line) per check."""
    out = []
    with open(path, "rb") as f:
        for at, raw in enumerate(f, 1):
            line = raw.decode("ascii").rstrip("\r\n")
            written = line[9:24]
            year = int(written[10:].strip())
            year += 1900 if year >= 69 else 2000
            day = datetime.date(year, int(written[0:2]), int(written[3:5]))
            out.append((line[0:8].strip(), day, line[25:65].rstrip(), cents_of(line[66:78].strip())))
    return out


def read_statement(path):
    """(number, posted, cents, record, description) per check."""
    out = []
    with open(path, newline="") as f:
        rows = csv.reader(f)
        next(rows)
        for record, (date, description, amount, number) in enumerate(rows, 2):
            m, d, y = date.split("/")
            out.append((number.lstrip("0"), datetime.date(int(y), int(m), int(d)),
                        cents_of(amount), record, description))
    return out


def main(log_path, statement_path):
    log = read_log(log_path)
    bank = read_statement(statement_path)
    by_number = {}
    for i, (number, _, _, _) in enumerate(log):
        by_number.setdefault(number.lstrip("0"), []).append(i)
    matched, cleared, differs, unknown, twice = {}, [], [], [], []
    for number, posted, cents, record, description in bank:
        lines = by_number.get(number)
        if not lines:
            unknown.append((number, posted, cents, record, description))
            continue
        fits = [i for i in lines if log[i][3] == cents]
        group = cleared if fits else differs
        fits = fits or lines
        due = [i for i in fits if log[i][1] <= posted + datetime.timedelta(days=1)] or fits
        best = max(due, key=lambda i: (log[i][1], i))
        if best in matched:
            twice.append((best, posted, cents, record))
        else:
            matched[best] = True
            group.append((best, posted, cents, record))
    end = max(line[1] for line in bank)
    out = csv.writer(sys.stdout, lineterminator="\r\n")
    out.writerow(["group", "number", "date", "payee", "amount", "bank_amount", "posted", "age",
                  "stale", "statement", "record"])
    name = statement_path.rsplit("/", 1)[-1]
    for group, rows in (("cleared", cleared), ("amount differs", differs)):
        for i, posted, cents, record in sorted(rows, key=lambda r: (r[1], r[3])):
            number, day, payee, amount = log[i]
            out.writerow([group, number, day, payee, money(amount), money(cents), posted, "", "",
                          name, record])
    for number, posted, cents, record, description in sorted(unknown, key=lambda r: (r[1], r[3])):
        out.writerow(["cleared, not in the log", number, "", description, "", money(cents), posted, "",
                      "", name, record])
    for i, posted, cents, record in sorted(twice, key=lambda r: (r[1], r[3])):
        number, day, payee, amount = log[i]
        out.writerow(["cleared twice", number, day, payee, money(amount), money(cents), posted,
                      "", "", name, record])
    for i, (number, day, payee, amount) in enumerate(log):
        if i not in matched and day <= end:
            age = (end - day).days
            out.writerow(["outstanding", number, day, payee, money(amount), "", "", age,
                          "stale" if age > STALE_DAYS else "", "", ""])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

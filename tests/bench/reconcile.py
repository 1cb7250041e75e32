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
    # The register's passes, each over the bank's checks in posted order: the same amount on
    # a line not yet placed, the same amount again (cleared twice), any amount; then a line
    # dated after the payment (paid before its date). A line in time ranks by its date, the
    # day itself before the day after; a line dated later by the nearest date.
    order = sorted(bank, key=lambda r: (r[1], r[3]))
    state, placed = {}, set()  # log line: "cleared" or "placed"
    cleared, differs, differs_again, unknown, twice, early, early_again = ([] for _ in range(7))
    passes = ((cleared, True, "fresh", False), (twice, True, "cleared", False),
              (differs, False, "fresh", False), (differs_again, False, "any", False),
              (early, True, "fresh", True), (early_again, False, "any", True))

    def rank(i, posted, paid_early):
        days = (log[i][1] - posted).days
        if paid_early:
            return -days if days > 1 else None
        if days > 1:
            return None
        return 2000000 - 1 if days == 1 else 2000000 + 2 * days

    for group, same, wanted, paid_early in passes:
        for number, posted, cents, record, description in order:
            if record in placed or number not in by_number:
                continue
            best, best_rank = None, None
            for i in by_number[number]:
                if same and log[i][3] != cents:
                    continue
                if wanted != "any" and state.get(i, "fresh") != wanted:
                    continue
                r = rank(i, posted, paid_early)
                if r is not None and (best_rank is None or r >= best_rank):
                    best, best_rank = i, r
            if best is None:
                continue
            placed.add(record)
            if group is not twice and best not in state:
                state[best] = "cleared" if group is cleared else "placed"
            group.append((best, posted, cents, record))
    matched = state
    for number, posted, cents, record, description in bank:
        if record not in placed:
            unknown.append((number, posted, cents, record, description))
    end = max(line[1] for line in bank)
    out = csv.writer(sys.stdout, lineterminator="\r\n")
    out.writerow(["group", "number", "date", "payee", "amount", "bank_amount", "posted", "age",
                  "stale", "statement", "record"])
    name = statement_path.rsplit("/", 1)[-1]
    in_order = lambda rows: sorted(rows, key=lambda r: (r[1], r[3]))
    # A group lists its rows pass by pass, each pass's in posted order, as the register does.
    for group, rows in (("cleared", in_order(cleared)),
                        ("amount differs", in_order(differs) + in_order(differs_again))):
        for i, posted, cents, record in rows:
            number, day, payee, amount = log[i]
            out.writerow([group, number, day, payee, money(amount), money(cents), posted, "", "",
                          name, record])
    for number, posted, cents, record, description in sorted(unknown, key=lambda r: (r[1], r[3])):
        out.writerow(["cleared, not in the log", number, "", description, "", money(cents), posted, "",
                      "", name, record])
    for group, rows in (("cleared twice", in_order(twice)),
                        ("paid before its date", in_order(early) + in_order(early_again))):
        for i, posted, cents, record in rows:
            number, day, payee, amount = log[i]
            out.writerow([group, number, day, payee, money(amount), money(cents), posted, "", "",
                          name, record])
    for i, (number, day, payee, amount) in enumerate(log):
        if i not in matched and day <= end:
            age = (end - day).days
            out.writerow(["outstanding", number, day, payee, money(amount), "", "", age,
                          "stale" if age > STALE_DAYS else "", "", ""])


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

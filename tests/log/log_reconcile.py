"""log_reconcile.py — the built register against the bank's statements of bank/: the
reconciliation's report and its CSV form, with their groups, totals and exit status; the
exports that the same statements mark, read back by hledger (hledger check -s, and the CSV
through the shipped rules file), by ledger (--strict --pedantic) and by a QIF reader
(Finance::QIF); the statements that cannot be read, each named with its line or record;
and, in a copy of bank/, voids through every export and the reconciliation, and Positive
Pay in the shipped layouts.

    log_reconcile.py PATH/TO/veldran-log BANK_FOLDER RULES_FILE
"""

import csv
import decimal
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROGRAM, BANK, RULES = (os.path.abspath(a) for a in sys.argv[1:4])
STATEMENTS = ["december.ofx", "december.xml.ofx", "december.qfx", "checking.csv",
              "--columns", "date=1,description=2,amount=3", "noheader.csv"]
AMPERSAND = (b"veldran-log: december.qfx: faults in the OFX text (an unescaped & perhaps) were"
             b" passed over; its 3 transactions were read\n")
CLEARED = {"102": "2026-12-24", "104": "2026-12-28", "106": "2026-12-27|2026-12-30",
           "107": "2026-12-31"}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args, stdin=None, cwd=BANK):
    return subprocess.run([PROGRAM, *args], input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=cwd)


def with_option(option):
    """The statements, each after option; --columns stays as it is."""
    args = []
    for item in STATEMENTS:
        args += [item] if item.startswith("--") or "=" in item else [option, item]
    return args


def report():
    r = run(*with_option("--reconcile"))
    with open(os.path.join(BANK, "expected.report"), "rb") as f:
        check(r.stdout == f.read(), "the report:\n" + r.stdout.decode())
    check(r.stderr == AMPERSAND + b"veldran-log: 10 lines read, 10 checks counted, 0 skipped\n",
          "the report's messages: %r" % r.stderr)
    check(r.returncode == 1, "a differing amount ends with status 1, not %d" % r.returncode)


def csv_report():
    r = run(*with_option("--reconcile"), "--csv")
    rows = list(csv.DictReader(io.StringIO(r.stdout.decode("utf-8"), newline="")))
    groups = {}
    for row in rows:
        groups.setdefault(row["group"], []).append(row)
    numbers = {g: sorted(row["number"] for row in rs) for g, rs in groups.items()}
    check(numbers == {"cleared": ["102", "104", "106", "106", "107"],
                      "amount differs": ["103"], "cleared, not in the log": ["110"],
                      "cleared twice": ["102"], "outstanding": ["101", "105", "108"]},
          "the CSV's groups: %r" % numbers)
    paid = sum(decimal.Decimal(row["bank_amount"]) for row in groups.get("cleared", []))
    check(paid == decimal.Decimal("1352.93"), "the cleared total %s" % paid)
    differs = groups["amount differs"][0]
    check((differs["amount"], differs["bank_amount"], differs["posted"]) ==
          ("46.52", "46.53", "2026-12-24"), "the differing check: %r" % differs)
    stale = {row["number"]: (row["age"], row["stale"]) for row in groups["outstanding"]}
    check(stale == {"101": ("213", "stale"), "105": ("", ""), "108": ("1", "")},
          "the outstanding checks' ages: %r" % stale)
    check(groups["cleared, not in the log"][0]["payee"] == "RENÉ DÜRR",
          "Latin-1 of the XML statement made UTF-8: %r" % groups["cleared, not in the log"])
    check(r.returncode == 1, "the CSV report's status %d" % r.returncode)


def clean_and_failing_statuses():
    """Stale and outstanding checks need no look (0); a statement that cannot be read is a
    read error (2), named with its line or record, and nothing is written."""
    clean = run("--reconcile", "checking.csv")
    check(clean.returncode == 0, "stale checks alone give status 0, not %d" % clean.returncode)
    check(b"\ncleared: 1 check, 1234.56\n" in clean.stdout and
          b"\noutstanding: 6 checks, 864.14\n" in clean.stdout, "the CSV alone:\n" + clean.stdout.decode())
    with open(os.path.join(BANK, "december.xml.ofx"), "rb") as f:
        xml = f.read()
    piped = run("--reconcile", "-", stdin=xml)
    check(piped.returncode == 1 and b"statement standard input: 2026-12-26 to 2026-12-31, 3 checks"
          in piped.stdout, "an OFX statement on a pipe: %r %r" % (piped.stdout, piped.stderr))
    with tempfile.TemporaryDirectory() as tmp:
        cases = [
            ("bad.csv", b"Date,Amount,Check Number\n12/01/2026,-5.00,1\n12/02/2026,-5.005,2\n",
             b"veldran-log: bad.csv:3: \"-5.005\" is no amount\n"),
            ("bad.csv", b"Date,Amount\n12/01/2026,-5.00\n13/45/2026,-1.00\n",
             b"veldran-log: bad.csv:3: \"13/45/2026\" is no date\n"),
            ("bad.csv", b"Posted,Paid out\n12/01/2026,-5.00\n",
             b"veldran-log: bad.csv: no header row names a date and an amount; --columns names"
             b" them\n"),
            ("bad.ofx", xml.replace(b"<TRNAMT>-300.00<", b"<TRNAMT>-300.005<"),
             b"veldran-log: bad.ofx: transaction 2 (FITID 2002): an amount with more than two"
             b" decimals\n"),
            ("missing.ofx", None,
             b"veldran-log: cannot read missing.ofx: No such file or directory\n"),
        ]
        for name, data, told in cases:
            if data is not None:
                with open(os.path.join(tmp, name), "wb") as f:
                    f.write(data)
            r = run("--reconcile", name, os.path.join(BANK, "CHECK.LOG"), cwd=tmp)
            told += b"veldran-log: nothing written\n"
            check((r.returncode, r.stdout, r.stderr) == (2, b"", told),
                  "%s: %d %r %r" % (name, r.returncode, r.stdout, r.stderr))


def dates_show():
    """--since chooses the rows shown, never the log matched: a check written before it and
    paid after it is cleared, and the outstanding total stays the whole log's."""
    r = run(*with_option("--reconcile"), "--since", "2026-12-24")
    out = r.stdout.decode()
    for told in ("\ncleared: 5 checks, 1352.93\n", "\ncleared, not in the log: 1 check, 300.00\n",
                 "\noutstanding: 2 checks, 65.00\n",
                 "\noutstanding 715.00 at 2026-12-31: the bank's balance less 715.00 is the"
                 " register's\n650.00 of it in checks outside the dates, not listed\n"):
        check(told in out, "with --since, %r in:\n%s" % (told, out))
    check(r.returncode == 1 and b"10 checks counted" not in r.stderr and
          b"7 checks counted, 3 outside the dates" in r.stderr,
          "with --since: %d %r" % (r.returncode, r.stderr))


def statements_as_banks_write_them():
    """A British CSV with a pending row, and an OFX file of two accounts, each a statement
    of its own in the report; pending needs no look, as outstanding does not."""
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "british.csv"), "wb") as f:
            f.write(b"Date,Description,Amount,Status\r\n28/12/2026,CHECK 104,\"-1,234.56\",Posted"
                    b"\r\n30/12/2026,CHECK 108,-15.00,Pending\r\n,Closing balance,,\r\n")
        r = run("--reconcile", "british.csv", os.path.join(BANK, "CHECK.LOG"), cwd=tmp)
        out = r.stdout.decode()
        check(r.returncode == 0 and "statement british.csv: 2026-12-28 to 2026-12-30, 2 checks; "
              "left out: 0 bill-pay checks, 1 other line\n" in out and
              re.search(r"\ncleared: 1 check, 1234\.56\n  104 .* posted 2026-12-28\n", out) and
              re.search(r"\npending at the bank: 1 check, 15\.00\n  108 .* posted 2026-12-30 in "
                        r"british\.csv\n", out) and
              re.search(r"\noutstanding: \d+ checks, [\d.]+\n(  .*\n)*  108 ", out),
              "a British CSV with a pending row: %d %r\n%s" % (r.returncode, r.stderr, out))
        with open(os.path.join(BANK, "december.ofx"), "rb") as f:
            sgml = f.read()
        head, body = sgml.split(b"<BANKMSGSRSV1>", 1)
        body = body.split(b"</BANKMSGSRSV1>", 1)[0]
        other = body.replace(b"<ACCTID>000123456789", b"<ACCTID>555").replace(
            b"<DTEND>20261225", b"<DTEND>20261231")
        with open(os.path.join(tmp, "two.ofx"), "wb") as f:
            f.write(head + b"<BANKMSGSRSV1>" + body + other + b"</BANKMSGSRSV1></OFX>\n")
        r = run("--reconcile", "two.ofx", os.path.join(BANK, "CHECK.LOG"), cwd=tmp)
        out = r.stdout.decode()
        check("statement two.ofx (account 000123456789): 2026-12-01 to 2026-12-25, 2 checks"
              in out and "statement two.ofx (account 555): 2026-12-01 to 2026-12-31, 2 checks"
              in out and "already" not in out and "\ncleared twice: 1 check, 20.50" in out,
              "two accounts, two statements, the same FITIDs in each:\n" + out)


def journal_read_back():
    r = run("--ledger", "--undated-as", "2026-12-31", *with_option("--statement"))
    check(r.returncode == 0, "the marked journal: status %d %r" % (r.returncode, r.stderr))
    journal = r.stdout.decode()
    check("\n2026-12-22=2026-12-24 * (102) CITY WATER  ; WATER BILL\n" in journal,
          "the cleared check's two dates:\n" + journal)
    check("\n2026-12-23 (103) CAFÉ MÜLLER" in journal, "a differing check is not cleared")
    check(journal.count(" * (") == 5, "five cleared checks:\n" + journal)
    with tempfile.NamedTemporaryFile("w", suffix=".journal") as f:
        f.write(journal)
        f.flush()
        h = subprocess.run(["hledger", "-f", f.name, "check", "-s"], capture_output=True)
        check(h.returncode == 0 and h.stderr == b"", "hledger check -s: %r" % h.stderr)
        cleared = subprocess.run(["hledger", "-f", f.name, "register", "-C", "-O", "csv",
                                  "assets:checking"], capture_output=True, text=True)
        rows = list(csv.DictReader(io.StringIO(cleared.stdout)))
        check(sorted(row["code"] for row in rows) ==
              ["102", "104", "106", "106", "107"], "hledger's cleared checks: %r" % rows)
        lg = subprocess.run(["ledger", "-f", f.name, "--strict", "--pedantic", "balance"],
                            capture_output=True)
        check(lg.returncode == 0 and lg.stderr == b"", "ledger --strict --pedantic: %d %r"
              % (lg.returncode, lg.stderr))


def qif_read_back(accounts):
    r = run("--qif", "--undated-as", "2026-12-31", "--accounts", accounts,
            *with_option("--statement"))
    perl = ('use Finance::QIF; my $q = Finance::QIF->new(file => $ARGV[0]);'
            'while (my $r = $q->next) { print join("\\t", $r->{number}, $r->{status} // "",'
            ' $r->{transaction}, $r->{category} // ""), "\\n" }')
    with tempfile.NamedTemporaryFile("wb", suffix=".qif") as f:
        f.write(r.stdout)
        f.flush()
        p = subprocess.run(["perl", "-e", perl, f.name], capture_output=True, text=True)
    check(p.returncode == 0, "Finance::QIF reads the QIF: %s" % p.stderr)
    records = [line.split("\t") for line in p.stdout.splitlines()]
    cleared = sorted(n for n, status, _, _ in records if status == "*")
    check(cleared == ["102", "104", "106", "106", "107"], "QIF's cleared checks: %r" % records)
    total = sum(decimal.Decimal(t) for _, _, t, _ in records)
    check(total == decimal.Decimal("-2119.45"), "the QIF sums to %s" % total)
    categories = {n: c for n, _, _, c in records}
    check(categories["102"] == "expenses:utilities" and categories["103"] == "expenses:dining"
          and categories["101"] == "", "QIF categories by payee: %r" % categories)


def csv_through_rules(accounts):
    r = run("--accounts", accounts, *with_option("--statement"))
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "checks.csv")
        with open(path, "wb") as f:
            f.write(r.stdout)
        h = subprocess.run(["hledger", "-f", path, "--rules-file", RULES, "print"],
                           capture_output=True, text=True)
    check(h.returncode == 0, "hledger reads the CSV with the rules: %s" % h.stderr)
    check("\n2026-12-22=2026-12-24 * (102) CITY WATER  ; WATER BILL\n    expenses:utilities"
          in "\n" + h.stdout, "the CSV's cleared check in hledger:\n" + h.stdout)
    check("(105)" not in h.stdout and h.stdout.count("\n    assets:checking") == 9,
          "the undated check skipped, the nine dated ones read:\n" + h.stdout)


def voided_copy(tmp):
    """bank/ copied, with 103 voided (it cleared for a cent more), 108 voided (outstanding)
    and 110 voided as a spoiled blank (the bank paid it)."""
    folder = os.path.join(tmp, "bank")
    shutil.copytree(BANK, folder)
    for number, date, reason in (("103", "2026-12-23", "SPOILED IN THE PRINTER"),
                                 ("108", "2026-12-31", "LOST IN THE MAIL"),
                                 ("110", "2026-12-20", "")):
        r = run("--void", number, "--date", date, "--reason", reason, cwd=folder)
        check(r.returncode == 0, "--void %s: %d %r" % (number, r.returncode, r.stderr))
    again = run("--void", "108", cwd=folder)
    check(again.returncode == 1 and b"voided already" in again.stderr, "a second void refused")
    return folder


def voids_everywhere(folder):
    rec = run(*with_option("--reconcile"), "--csv", cwd=folder)
    rows = list(csv.DictReader(io.StringIO(rec.stdout.decode("utf-8"), newline="")))
    groups = {}
    for row in rows:
        groups.setdefault(row["group"], []).append(row["number"])
    check(sorted(groups.get("voided but cleared", [])) == ["103", "110"] and
          "amount differs" not in groups and "cleared, not in the log" not in groups and
          sorted(groups["outstanding"]) == ["101", "105"],
          "voids in the reconciliation: %r" % groups)
    check(rec.returncode == 1, "a voided check that cleared: status %d" % rec.returncode)
    text = run(*with_option("--reconcile"), cwd=folder).stdout.decode("utf-8")
    check(re.search(r"\n  103 .* 46\.52  bank paid 46\.53, posted 2026-12-24 in december\.ofx\n",
                    text) and re.search(r"\n  110 .* 300\.00  posted 2026-12-30 in ", text),
          "a voided check paid for another amount is told with both:\n" + text)

    exported = run(cwd=folder).stdout.decode()
    rows = list(csv.DictReader(io.StringIO(exported, newline="")))
    voided = {row["number"]: (row["amount"], row["void"]) for row in rows if row["void"]}
    check(voided == {"103": ("46.52", "2026-12-23"), "108": ("15.00", "2026-12-31"),
                     "110": ("0.00", "2026-12-20")}, "the CSV's void column: %r" % voided)

    j = run("--ledger", "--undated-as", "2026-12-31", cwd=folder).stdout
    check(b"\n2026-12-23 (103) CAF\xc3\x89 M\xc3\x9cLLER  ; VOID SPOILED IN THE PRINTER\n"
          b"    expenses:unknown  $0.00\n" in j and b"\n2026-12-20 (110)  ; VOID\n" in j,
          "the journal's voided entries:\n" + j.decode())
    with tempfile.NamedTemporaryFile("wb", suffix=".journal") as f:
        f.write(j)
        f.flush()
        h = subprocess.run(["hledger", "-f", f.name, "check", "-s"], capture_output=True)
        lg = subprocess.run(["ledger", "-f", f.name, "--strict", "--pedantic", "balance"],
                            capture_output=True)
    check(h.returncode == 0 and lg.returncode == 0 and lg.stderr == b"",
          "the strict readers take the voids: %r %r" % (h.stderr, lg.stderr))

    q = run("--qif", "--undated-as", "2026-12-31", cwd=folder).stdout
    perl = ('use Finance::QIF; my $q = Finance::QIF->new(file => $ARGV[0]);'
            'while (my $r = $q->next) { print "$r->{number}\t$r->{transaction}\t",'
            ' $r->{memo} // "", "\n" }')
    with tempfile.NamedTemporaryFile("wb", suffix=".qif") as f:
        f.write(q)
        f.flush()
        p = subprocess.run(["perl", "-e", perl, f.name], capture_output=True, text=True)
    records = {line.split("\t")[0]: line.split("\t")[1:] for line in p.stdout.splitlines()}
    check(records.get("108") == ["0.00", "VOID LOST IN THE MAIL"] and
          records.get("110") == ["0.00", "VOID"] and records.get("104")[0] == "-1234.56",
          "Finance::QIF reads the voids: %r %s" % (records, p.stderr))

    summary = run("--summary", cwd=folder).stdout.decode()
    check("all            10        2119.45\nvoided          2          61.52\n"
          "net             8        2057.93\n" in summary, "the summary's voids:\n" + summary)

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "checks.csv")
        with open(path, "w") as f:
            f.write(exported)
        h = subprocess.run(["hledger", "-f", path, "--rules-file", RULES, "print", "code:108"],
                           capture_output=True, text=True)
    check(h.returncode == 0 and "; VOID 2026-12-31" in h.stdout and "$-15.00" not in h.stdout,
          "the rules book a void of no amount:\n%s%s" % (h.stdout, h.stderr))


def cleared_total(path, *rules):
    """The cleared balance of assets:checking as hledger reads the file."""
    h = subprocess.run(["hledger", "-f", path, *rules, "balance", "-C", "-N", "-O", "csv",
                        "assets:checking"], capture_output=True, text=True)
    rows = list(csv.reader(io.StringIO(h.stdout)))
    return rows[1][1] if h.returncode == 0 and len(rows) > 1 else h.stderr


def voided_but_paid(folder):
    """103 voided but paid for 46.53 and the blank 110 paid for 300.00: every export books
    them at what the bank paid, cleared, with the note, so that the books' cleared balance
    is the bank's (what it cleared, less 102's second payment: 1352.93 + 46.53 + 300.00)."""
    marked = with_option("--statement")
    j = run("--ledger", "--undated-as", "2026-12-31", *marked, cwd=folder).stdout.decode()
    check("\n2026-12-23=2026-12-24 * (103) CAFÉ MÜLLER  ; VOIDED BUT PAID BY THE BANK ON"
          " 2026-12-24\n    expenses:unknown  $46.53\n" in j and
          "\n2026-12-20=2026-12-30 * (110)  ; VOIDED BUT PAID BY THE BANK ON 2026-12-30\n" in j
          and "\n2026-12-30 (108) HARDWARE STORE  ; VOID LOST IN THE MAIL\n" in j,
          "the journal's voids that the bank paid:\n" + j)
    q = run("--qif", "--undated-as", "2026-12-31", *marked, cwd=folder).stdout
    perl = ('use Finance::QIF; my $q = Finance::QIF->new(file => $ARGV[0]);'
            'while (my $r = $q->next) { print "$r->{number}\t$r->{transaction}\t",'
            ' $r->{status} // "", "\t", $r->{memo} // "", "\n" }')
    with tempfile.TemporaryDirectory() as tmp:
        paths = {}
        for name, data in (("books.journal", j.encode()), ("books.qif", q),
                           ("books.csv", run(*marked, cwd=folder).stdout)):
            paths[name] = os.path.join(tmp, name)
            with open(paths[name], "wb") as f:
                f.write(data)
        p = subprocess.run(["perl", "-e", perl, paths["books.qif"]], capture_output=True,
                           text=True)
        records = {line.split("\t")[0]: line.split("\t")[1:] for line in p.stdout.splitlines()}
        check(records.get("103") == ["-46.53", "*", "VOIDED BUT PAID BY THE BANK ON 2026-12-24"]
              and records.get("110") == ["-300.00", "*", "VOIDED BUT PAID BY THE BANK ON"
                                         " 2026-12-30"]
              and records.get("108") == ["0.00", "", "VOID LOST IN THE MAIL"],
              "Finance::QIF reads the voids that the bank paid: %r %s" % (records, p.stderr))
        h = subprocess.run(["hledger", "-f", paths["books.journal"], "check", "-s"],
                           capture_output=True)
        check(h.returncode == 0, "hledger check -s: %r" % h.stderr)
        for what, total in (("the journal", cleared_total(paths["books.journal"])),
                            ("the CSV", cleared_total(paths["books.csv"], "--rules-file", RULES))):
            check(total == "$-1699.46", "%s's cleared balance: %s" % (what, total))


def positive_pay(folder):
    """The day's checks for the bank: issues in the period, voids voided in it with the day
    they were voided, the undated check named and the status 1 unless it is given a day, and
    the two checks numbered 106 named after the file is written."""
    args = ["--positive-pay", "--bank-account", "123456789", "--since", "2026-12-24",
            "--until", "2026-12-31"]
    r = run(*args, cwd=folder)
    check(r.stdout == b"I,123456789,104,12/24/2026,1234.56,SMITH  JONES & CO\r\n"
          b"I,123456789,106,12/26/2026,87.13,GAS & ELECTRIC\r\n"
          b"I,123456789,106,12/28/2026,9.99,PHARMACIE DU NORD\r\n"
          b"I,123456789,107,12/29/2026,0.75,SCHOOL FAIR\r\n"
          b"I,123456789,108,12/30/2026,15.00,HARDWARE STORE\r\n"
          b"V,123456789,108,12/31/2026,15.00,HARDWARE STORE\r\n",
          "the delimited Positive Pay:\n" + r.stdout.decode())
    check(r.returncode == 1 and b"CHECK.LOG:5: check 105: the date \"rent\" names no day; a bank"
          b" would return it" in r.stderr, "the undated check: %d %r" % (r.returncode, r.stderr))
    layout = os.path.join(os.path.dirname(RULES), "positive-pay", "fixed100.layout")
    r = run(*args, "--undated-as", "2026-12-31", "--layout", layout, cwd=folder)
    lines = r.stdout.split(b"\r\n")[:-1]
    check(r.returncode == 1 and len(lines) == 7 and all(len(l) == 100 for l in lines),
          "the fixed Positive Pay: %d %r" % (r.returncode, lines))
    check(b"CHECK.LOG:7: check 106: a second issue record of this number in the file\n"
          in r.stderr, "the number issued twice: %r" % r.stderr)
    check(lines[1] == b"000123456789   000000010500000000500020261231 LANDLORD" + b" " * 46,
          "the undated check given a day: %r" % lines[:2])
    check(lines[-1].startswith(b"0001234567892  000000010800000000150020261231"),
          "the void: %r" % lines)


def log_line(number, date, payee, amount, memo):
    return ("%-8s %-15s %-40s %12s %-20s\r\n" % (number, date, payee, amount, memo)).encode("cp437")


def text_reaches_the_readers():
    """Payees and memos that the journal's readers could take for tags, comments or value
    expressions reach them as text: the strict readers pass, and each reads them back."""
    texts = [("201", 'SAY "HI", INC; LTD', "INVOICE: 123"), ("202", "PLAIN", ":FOO:"),
             ("203", "PLAIN", "REF: A; B"), ("204", "A:B: :C:", "X :BAR:BAZ: Y")]
    with tempfile.TemporaryDirectory() as tmp:
        log = b"".join(log_line(n, "12/0%s     26" % n[-1], payee, "1.00", memo)
                       for n, payee, memo in texts)
        with open(os.path.join(tmp, "CHECK.LOG"), "wb") as f:
            f.write(log)
        journals = [run("--ledger", cwd=tmp).stdout, run("--ledger", "-", stdin=log, cwd=tmp).stdout]
        check(journals[0] == journals[1], "the journal of a pipe is that of a file")
        path = os.path.join(tmp, "checks.journal")
        with open(path, "wb") as f:
            f.write(journals[0])
        h = subprocess.run(["hledger", "-f", path, "check", "-s"], capture_output=True)
        lg = subprocess.run(["ledger", "-f", path, "--strict", "--pedantic", "balance"],
                            capture_output=True)
        check(h.returncode == 0 and lg.returncode == 0 and lg.stderr == b"",
              "the strict readers take the texts: %r %r\n%s" % (h.stderr, lg.stderr,
                                                                 journals[0].decode()))
        lc = subprocess.run(["ledger", "-f", path, "--format", "%(code)\t%(payee)\t%(note)\n",
                             "register", "expenses"], capture_output=True, text=True)
        read = [tuple(part.strip() for part in line.split("\t")) for line in lc.stdout.splitlines()]
        check(read == texts, "ledger reads them back: %r" % read)
        hc = subprocess.run(["hledger", "-f", path, "print", "-O", "csv"], capture_output=True,
                            text=True)
        # A journal's description ends at hledger's first ';', which nothing escapes: the
        # rest of such a payee comes before the memo in its comment, and its CSV has it whole.
        memos = sorted({(row["code"], row["comment"]) for row in csv.DictReader(io.StringIO(hc.stdout))})
        check(memos == [(n, "LTD  ; " * (";" in payee) + memo) for n, payee, memo in texts],
              "hledger reads the memos: %r" % memos)
        csv_path = os.path.join(tmp, "checks.csv")
        with open(csv_path, "wb") as f:
            f.write(run(cwd=tmp).stdout)
        hr = subprocess.run(["hledger", "-f", csv_path, "--rules-file", RULES, "register", "-O",
                             "csv", "expenses"], capture_output=True, text=True)
        payees = [(row["code"], row["description"]) for row in csv.DictReader(io.StringIO(hr.stdout))]
        check(payees == [(n, payee) for n, payee, _ in texts], "hledger reads the CSV's payees: %r"
              % payees)
        qif = os.path.join(tmp, "checks.qif")
        with open(qif, "wb") as f:
            f.write(run("--qif", cwd=tmp).stdout)
        perl = ('use Finance::QIF; my $q = Finance::QIF->new(file => $ARGV[0]);'
                'while (my $r = $q->next) { print "$r->{number}\t$r->{payee}\t$r->{memo}\n" }')
        p = subprocess.run(["perl", "-e", perl, qif], capture_output=True, text=True)
        check([tuple(line.split("\t")) for line in p.stdout.splitlines()] == texts,
              "Finance::QIF reads them back: %r %s" % (p.stdout, p.stderr))


def main():
    check(shutil.which("hledger") and shutil.which("ledger"), "hledger and ledger are installed")
    report()
    csv_report()
    dates_show()
    clean_and_failing_statuses()
    text_reaches_the_readers()
    statements_as_banks_write_them()
    journal_read_back()
    with tempfile.NamedTemporaryFile("w", suffix=".accounts") as accounts:
        accounts.write("# payee  account\nCITY WATER  expenses:utilities\n"
                       "*müller\texpenses:dining\nPHARMACIE*    expenses:health\n")
        accounts.flush()
        qif_read_back(accounts.name)
        csv_through_rules(accounts.name)
    with tempfile.TemporaryDirectory() as tmp:
        folder = voided_copy(tmp)
        voids_everywhere(folder)
        voided_but_paid(folder)
        positive_pay(folder)
    if failures:
        sys.exit("%d failures" % len(failures))
    print("ok")


main()

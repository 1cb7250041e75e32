#!/usr/bin/env python3
"""pdf_jobs.py: a printer file of N jobs as the check writer sends them.

Checks with their five texts at a layout's places (the amount in 16.66 pitch when it is
long), payees with code-page-437 letters and the box-drawing characters some users type, and
now and then the session's list. The same seed gives the same bytes.

    pdf_jobs.py N PRN [SEED]
"""
import random
import sys

ESC = b"\033"
ONES = ["ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE", "TEN",
        "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN",
        "EIGHTEEN", "NINETEEN"]
TENS = ["TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"]
PAYEES = [b"WATERWORKS CITY", b"M\x81LLER & S\x99HNE", b"CAF\x90 ROYAL", b"ACME SUPPLY CO.",
          b"\xc9\xcd\xcd\xbb GRID", b"JOS\x90 PE\xa4A", b"NORTHERN GAS & LIGHT", b"\xab PAID \xbb"]
ITEMS = [b"WATER BILL", b"RENT", b"INVOICE 4471", b"GROCERIES", b"\xfd TAX", b""]


def below_thousand(n):
    words = []
    if n >= 100:
        words += [ONES[n // 100 - 1], "HUNDRED"]
        n %= 100
    if n >= 20:
        words.append(TENS[n // 10 - 2])
        n %= 10
    if n:
        words.append(ONES[n - 1])
    return words


def amount_words(cents):
    dollars = cents // 100
    words = []
    if dollars >= 1000:
        words += below_thousand(dollars // 1000) + ["THOUSAND"]
    words += below_thousand(dollars % 1000) or ["ZERO"]
    return (" ".join(words) + " AND %02d/100" % (cents % 100)).encode()


def place(row, col, text):
    return ESC + b"&a%dR" % row + ESC + b"&a%dC" % (col + 2) + text


def check_job(rng):
    cents = rng.randrange(1, 999999)
    amount = amount_words(cents)
    if len(amount) >= 43:
        amount = ESC + b"(s16.66H" + amount + ESC + b"(s10H"
    dollars = ("{:,}.{:02d}".format(cents // 100, cents % 100)).encode()
    job = ESC + b"&l0L" + ESC + b"&l12D"
    job += place(5, 60, b"%02d/%02d/2024" % (rng.randrange(1, 13), rng.randrange(1, 29)))
    job += place(10, 8, rng.choice(PAYEES))
    job += ESC + b"&a%dC" % 64 + dollars
    job += ESC + b"&a14R" + ESC + b"&a5C" + amount
    job += place(20, 6, rng.choice(ITEMS))
    return job + ESC + b"E"


def list_job(rng):
    lines = [b"%8s   %-15s   %-35s %12s   %-25s" % (b"NUMBER", b"DATE", b"PAYEE", b"AMOUNT",
                                                       b"FOR"), b""]
    for n in range(rng.randrange(1, 12)):
        lines.append(b"%8d   %-15s   %-35s %12s   %-25s" % (
            1001 + n, b"08/30/2024", rng.choice(PAYEES), b"35.75", rng.choice(ITEMS)))
    lines += [b"", b"%d CHECKS WERE PRINTED THIS SESSION TOTALING $35.75" % (len(lines) - 2)]
    return ESC + b"(s16.66H" + b"\r\n".join(lines) + ESC + b"E"


def write_jobs(count, path, seed=1):
    rng = random.Random(seed)
    with open(path, "wb") as out:
        for i in range(count):
            out.write(list_job(rng) if i % 50 == 49 else check_job(rng))


def main():
    write_jobs(int(sys.argv[1]), sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 1)


if __name__ == "__main__":
    main()

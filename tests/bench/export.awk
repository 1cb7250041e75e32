# The register's exports of a log whose dates are typed MM/DD and a two-figure year, as
# the bench writes it: mawk -v FORMAT=csv|qif|ledger|summary -f export.awk CHECK.LOG.
# Money is summed in cents, which a double holds exactly at these totals.
function trim(s) { sub(/ +$/, "", s); return s }
function field(s) { return s ~ /[,"]/ ? "\"" s "\"" : s }
function money(c) { return sprintf("%.0f.%02d", int(c / 100), c % 100) }  # %d is 32 bits in mawk
BEGIN {
    if (FORMAT == "csv") printf "number,date,payee,amount,memo,as_written,account,cleared,void\r\n"
    else if (FORMAT == "qif") print "!Type:Bank"
    else if (FORMAT == "ledger") printf "account assets:checking\naccount expenses:unknown\ncommodity $\n\n"
}
{
    sub(/\r$/, "")
    n = trim(substr($0, 1, 8)); written = trim(substr($0, 10, 15))
    y = substr(written, 11) + 0; y = y >= 69 ? 1900 + y : 2000 + y
    m = substr(written, 1, 2); d = substr(written, 4, 2)
    payee = trim(substr($0, 26, 40)); amount = substr($0, 67, 12); sub(/^ +/, "", amount)
    memo = trim(substr($0, 80))
    if (FORMAT == "csv") {
        printf "%s,%d-%s-%s,%s,%s,%s,%s,expenses:unknown,,\r\n", n, y, m, d, field(payee), amount,
            field(memo), field(written)
    } else if (FORMAT == "qif") {
        printf "D%s/%s/%d\nN%s\nP%s\nT-%s\n", m, d, y, n, payee, amount
        if (memo != "") print "M" memo
        print "^"
    } else if (FORMAT == "ledger") {
        printf "%d-%s-%s (%s) %s%s\n    expenses:unknown  $%s\n    assets:checking  $-%s\n\n",
            y, m, d, n, payee, memo == "" ? "" : "  ; " memo, amount, amount
    } else {
        split(amount, part, "."); cents = part[1] * 100 + part[2]
        month = y "-" m
        if (!(month in count)) months[++nmonths] = month
        count[month]++; total[month] += cents; all += cents
        if (n in first) repeats[++nrepeats] = sprintf("repeated  %s on line %d, first on line %d", n, NR, first[n])
        else first[n] = NR
        if (NR > 1 && n + 0 > top + 1)
            gaps[++ngaps] = sprintf("gap       %s before %d", n - 1 == top + 1 ? top + 1 : top + 1 "-" n - 1, n)
        if (NR == 1 || n + 0 > top) top = n + 0
    }
}
END {
    if (FORMAT != "summary") exit
    for (i = 2; i <= nmonths; i++)  # insertion sort: a few dozen months
        for (j = i; j > 1 && months[j - 1] > months[j]; j--) {
            t = months[j]; months[j] = months[j - 1]; months[j - 1] = t
        }
    printf "%-7s %9s %14s\n", "month", "checks", "total"
    for (i = 1; i <= nmonths; i++) printf "%-7s %9d %14s\n", months[i], count[months[i]], money(total[months[i]])
    printf "%-7s %9d %14s\n", "all", NR, money(all)
    if (nrepeats + ngaps) print ""
    for (i = 1; i <= nrepeats; i++) print repeats[i]
    for (i = 1; i <= ngaps; i++) print gaps[i]
}

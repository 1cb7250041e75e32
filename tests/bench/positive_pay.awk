# Positive Pay in the default layout: issues in log order, then the voids of CHECK.VOID
# with the last check of their number.
BEGIN { ORS = "\r\n" }
function day(d,   y) { y = substr(d, 11, 2); y = (y + 0 >= 69 ? 1900 : 2000) + y
    return substr(d, 1, 2) "/" substr(d, 4, 2) "/" y }
function payee(p) { p = toupper(p); sub(/ +$/, "", p); gsub(/[^A-Z0-9 &'.\/#-]/, " ", p); return p }
FNR == NR { sub(/\r$/, ""); v = substr($0, 1, 8); sub(/ +$/, "", v); nv++; vnum[nv] = v
    vday[nv] = substr($0, 15, 2) "/" substr($0, 18, 2) "/" substr($0, 10, 4); want[v] = 1; next }
{
    sub(/\r$/, "")
    n = substr($0, 1, 8); sub(/ +$/, "", n)
    a = substr($0, 67, 12); sub(/^ +/, "", a)
    p = payee(substr($0, 26, 40))
    print "I,123456789," n "," day(substr($0, 10, 15)) "," a "," p
    if (n in want) { amt[n] = a; pay[n] = p }
}
END { for (k = 1; k <= nv; k++) print "V,123456789," vnum[k] "," vday[k] "," (vnum[k] in amt ? amt[vnum[k]] : "0.00") "," pay[vnum[k]] }

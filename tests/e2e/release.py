"""The release as the tree states it: the top entry of packaging/changelog, whose version
and date every program, manual page and the package must show."""
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()


def changelog_top():
    """(the package's version with its Debian revision, the upstream version, the date as
    YYYY-MM-DD) of packaging/changelog's top entry."""
    with open(os.path.join(ROOT, "packaging", "changelog")) as f:
        text = f.read()
    version = re.match(r"veldran \(([^)]+)\) ", text).group(1)
    day, month, year = re.search(r"^ -- .+>  \w+, (\d+) (\w+) (\d+) ", text, re.M).groups()
    date = "%s-%02d-%02d" % (year, MONTHS.index(month) + 1, int(day))
    return version, version.rsplit("-", 1)[0], date

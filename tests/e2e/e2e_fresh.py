#!/usr/bin/env python3
"""e2e_fresh.py — what make fresh-test makes its Debian root from: tools/apt-mirror.sh reads
the mirror and the release out of a machine's apt sources, one-line (sources.list, *.list)
or deb822 (*.sources), skipping what is turned off, commented out, not "deb", or a suite
of updates or security fixes; with none it fails.
Usage: python3 e2e_fresh.py BUILD-DIR (the build folder is not used)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import run_tests  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "apt-mirror.sh")

DEB822_OFF = """Types: deb
URIs: http://off.example/debian
Suites: bookworm
Enabled: no
Components: main
"""

DEB822 = """# the machine's own
Types: deb-src deb
# http://snapshot.example/archive/debian/20250520T000000Z
URIs: http://deb.example/debian
Suites: bookworm-updates
  bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.example/debian-security
Suites: bookworm-security
Components: main
"""

# Each case: the files of an apt folder, and the mirror and suite told (None: it fails).
CASES = [
    ({"sources.list.d/debian.sources": DEB822,
      "sources.list.d/aaa.sources": DEB822_OFF}, "http://deb.example/debian bookworm"),
    ({"sources.list": "# deb http://old.example/debian bookworm main\n"
                      "deb-src http://src.example/debian bookworm main\n"
                      "deb http://security.example/debian-security bookworm-security main\n"
                      "deb [arch=amd64 signed-by=/k.gpg] http://one.example/debian bookworm main\n"},
     "http://one.example/debian bookworm"),
    ({"sources.list.d/other.list": "deb https://other.example/apt cloud-sdk-bookworm main\n",
      "sources.list.d/debian.sources": DEB822}, "http://deb.example/debian bookworm"),
    ({"sources.list.d/debian.sources.disabled": DEB822}, None),
    ({}, None),
]


def test_the_mirror_and_release_come_from_the_apt_sources():
    for files, wanted in CASES:
        with tempfile.TemporaryDirectory() as etc:
            os.mkdir(os.path.join(etc, "sources.list.d"))
            for name, text in files.items():
                with open(os.path.join(etc, name), "w") as f:
                    f.write(text)
            done = subprocess.run(["sh", SCRIPT, etc], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        told = done.stdout.decode().strip() if done.returncode == 0 else None
        assert told == wanted, "%s: %r, not %r (%s)" % (sorted(files), told, wanted,
                                                      done.stderr.decode().strip())


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

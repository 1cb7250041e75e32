#!/usr/bin/env python3
"""e2e_circles.py — tools/call-circles.sh, the check of circles of calls that make check
runs: it answers alike wherever the tree lies (the real tree, and a small tree whose
circles are known, each at a path of 20 and of 140 characters), and it finds what it is
for: a circle of files, a circle of rooms, and no circle where a static function or an
inline one of a header shares a name with another file's function.
Usage: python3 e2e_circles.py BUILD-DIR (the build folder is not used)."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import run_tests  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE, "tools", "call-circles.sh")


def at_length(base, length):
    """A folder path of exactly length characters inside base."""
    pad = length - len(base) - 1
    assert pad > 0, "%s is too long for a path of %d" % (base, length)
    path = os.path.join(base, "p" * pad)
    assert len(path) == length
    return path


def circles(tree, *args):
    done = subprocess.run(["sh", os.path.join(tree, "tools", "call-circles.sh"), *args],
                          cwd=tree, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def at_two_paths(copy, *args):
    """The answers for one tree laid at 20 and at 140 characters; both the same."""
    base = tempfile.mkdtemp(dir="/tmp")
    try:
        answers = []
        for length in (20, 140):
            tree = at_length(base, length)
            copy(tree)
            answers.append(circles(tree, *args))
            shutil.rmtree(tree)
        assert answers[0] == answers[1], "20 characters:\n%s\n140 characters:\n%s" % tuple(answers)
        return answers[0]
    finally:
        shutil.rmtree(base)


def copy_source(tree):
    shutil.copytree(SOURCE, tree, symlinks=True,
                    ignore=lambda d, names: [n for n in names if d == SOURCE and (
                        n.startswith("build") or n in (".git", "demo"))])


def test_the_tree_has_the_same_circles_at_any_path():
    status, out, err = at_two_paths(copy_source, "--graph")
    assert status == 0, out + err
    # The graph is there to be compared: the console's layers are in it.
    assert "src/console/console_calls.cpp -> " in out, out


# A small tree: the files in "a" make a circle (one <-> two); "three" defines a helper that
# "one" has a static one of, and "two" and "four" both make the header's inline twice():
# neither is a call between files. In "r" no file circle, but the room "up" calls "down"
# and "down" calls back into "up". The circle in "k" is listed as known.
FIXTURE = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.16)\nproject(fixture CXX)\n"
                      "add_library(fixture STATIC a/one.cpp a/two.cpp a/three.cpp a/four.cpp\n"
                      "  r/top.cpp r/up/u.cpp r/up/u2.cpp r/down/d.cpp r/down/d2.cpp\n"
                      "  k/k1.cpp k/k2.cpp)\n",
    "h.h": "inline int twice(int x) { return x * 2; }\n"
           "int one(int); int two(int); int three(int); int four(int);\n"
           "int up(int); int up2(int); int down(int); int down2(int); int k1(int); int k2(int);\n",
    "a/one.cpp": '#include "../h.h"\nstatic int helper(int x) { return x + 1; }\n'
                 "int one(int x) { return x ? two(helper(x - 1)) : 0; }\n",
    "a/two.cpp": '#include "../h.h"\nint two(int x) { return one(twice(x)); }\n',
    "a/three.cpp": '#include "../h.h"\nint helper(int);\nint helper(int x) { return x; }\n'
                   "int three(int x) { return one(x); }\n",
    "a/four.cpp": '#include "../h.h"\nint four(int x) { return twice(x) + three(x); }\n',
    "r/top.cpp": '#include "../h.h"\nint top(int x) { return up(x); }\n',
    "r/up/u.cpp": '#include "../../h.h"\nint up(int x) { return down(x); }\n',
    "r/up/u2.cpp": '#include "../../h.h"\nint up2(int x) { return x; }\n',
    "r/down/d.cpp": '#include "../../h.h"\nint down(int x) { return x; }\n',
    "r/down/d2.cpp": '#include "../../h.h"\nint down2(int x) { return up2(x); }\n',
    "k/k1.cpp": '#include "../h.h"\nint k1(int x) { return x ? k2(x - 1) : 0; }\n',
    "k/k2.cpp": '#include "../h.h"\nint k2(int x) { return k1(x); }\n',
    "tools/call-circles.known": "# known\nk/k2.cpp k/k1.cpp\n",
}


def copy_fixture(tree):
    for path, text in FIXTURE.items():
        os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
        with open(os.path.join(tree, path), "w") as f:
            f.write(text)
    shutil.copy(SCRIPT, os.path.join(tree, "tools"))


def test_circles_of_files_and_of_rooms_are_found_and_nothing_else():
    status, out, err = at_two_paths(copy_fixture, "a", "r")
    assert status == 1, out + err
    assert out == (
        "circle of files in a:\n"
        "  a/one.cpp -> a/two.cpp: int two(int)\n"
        "  a/two.cpp -> a/one.cpp: int one(int)\n"
        "circle of rooms in r: down, up\n"
        "  r/down/d2.cpp -> r/up/u2.cpp: int up2(int)\n"
        "  r/up/u.cpp -> r/down/d.cpp: int down(int)\n"), out


def test_a_known_circle_is_shown_and_fails_nothing():
    status, out, err = at_two_paths(copy_fixture, "k")
    assert status == 0, out + err
    assert out.startswith("known circle of files in k, being taken apart:\n"), out


if __name__ == "__main__":
    sys.exit(run_tests(globals()))

#!/usr/bin/env python3
"""pdf_bench.py: the bridge against its floor, on the same jobs into the same PDF.

    pdf_bench.py BUILD [JOBS...] [--runs N] [--also NAME=PROGRAM]

For each count of jobs (10000 and 100000 unless told), writes the jobs (pdf_jobs.py), turns
them into a PDF with BUILD/veldran-pdf and with BUILD/pdf_bench_floor (cairo alone, each run
of text in one call), checks that the two PDFs are the same bytes but for their creation
dates, and prints the best wall and CPU time of each and their ratio. --also times another
build of the bridge on the same jobs (an older one, say). It prints and never fails, but for
outputs that differ, which it says, with status 1.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pdf_jobs  # noqa: E402

FACES = ["Nimbus Mono PS", "Liberation Mono"]


def family():
    """The face the bridge draws in: the first of its faces the machine has."""
    for face in FACES:
        found = subprocess.run(["fc-match", "-f", "%{family[0]}", face],
                               stdout=subprocess.PIPE, text=True).stdout
        if found.lower() == face.lower():
            return face
    return "DejaVu Sans Mono"


def timed(command):
    """Wall and CPU seconds of one run."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if status != 0:
        sys.exit("%s failed: %s" % (command[0], err))
    return wall, usage.ru_utime + usage.ru_stime


def best(command, runs):
    times = [timed(command) for _ in range(runs)]
    return min(t[0] for t in times), min(t[1] for t in times)


def pdf_body(path):
    with open(path, "rb") as f:
        return re.sub(rb"/CreationDate \(D:\d+Z\)", b"", f.read())


def main():
    args = sys.argv[1:]
    runs, also = 3, []
    while "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    while "--also" in args:
        at = args.index("--also")
        also.append(args[at + 1].split("=", 1))
        del args[at:at + 2]
    build = args[0]
    counts = [int(a) for a in args[1:]] or [10000, 100000]
    bridge = os.path.join(build, "veldran-pdf")
    floor = os.path.join(build, "pdf_bench_floor")
    face = family()
    status = 0
    with tempfile.TemporaryDirectory(prefix="veldran-pdf-bench-") as tmp:
        for count in counts:
            prn = os.path.join(tmp, "PRN")
            pdf_jobs.write_jobs(count, prn)
            ours, floors = os.path.join(tmp, "bridge.pdf"), os.path.join(tmp, "floor.pdf")
            b = best([bridge, prn, ours], runs)
            f = best([floor, prn, floors, face], runs)
            if pdf_body(ours) != pdf_body(floors):
                print("bridge at %d jobs: its PDF differs from the floor's" % count)
                status = 1
                continue
            print("bridge at %6d jobs: %.3f s wall, %.3f s CPU; floor %.3f s, %.3f s: "
                  "%.2fx wall, %.2fx CPU (target <= 1.3x)"
                  % (count, b[0], b[1], f[0], f[1], b[0] / f[0], b[1] / f[1]))
            for name, program in also:
                other = os.path.join(tmp, "other.pdf")
                o = best([program, prn, other], runs)
                same = pdf_body(other) == pdf_body(ours)
                print("  %s: %.3f s wall, %.3f s CPU: %.2fx the bridge's wall%s"
                      % (name, o[0], o[1], o[0] / b[0], "" if same else ", its PDF differs"))
    return status


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""register_bench.py — veldran-log's exports, Positive Pay and reconciliation against small
peers doing the same job on the same files: mawk (export.awk, positive_pay.awk) and a
Python dictionary join (reconcile.py).

    register_bench.py BUILD [--lines=10000,100000,1000000] [--runs=N]

For each count of lines it writes the inputs (register_data.py), runs the program and its
peer once each and compares their outputs byte for byte, then prints the best wall time of
N runs (3 unless told) and the peak memory of each, and their ratios. A ratio is printed
only for outputs that are the same; it prints and never fails, but says which differ and
ends with status 1.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import register_data  # noqa: E402

BANK = "123456789"
LONGEST = 60  # seconds a run may take
SLOW = 2  # seconds of a run that is not repeated
# (name, the program's arguments, the peer's command, the folder it runs in, its targets at
# a million lines: (time ratio, memory ratio, memory in MB), None where the issue sets none)
JOBS = [
    ("csv", ["--csv"], ["mawk", "-v", "FORMAT=csv", "-f", "export.awk", "CHECK.LOG"], "plain", None),
    ("qif", ["--qif"], ["mawk", "-v", "FORMAT=qif", "-f", "export.awk", "CHECK.LOG"], "plain", None),
    ("journal", ["--ledger"], ["mawk", "-v", "FORMAT=ledger", "-f", "export.awk", "CHECK.LOG"],
     "plain", None),
    ("summary", ["--summary"], ["mawk", "-v", "FORMAT=summary", "-f", "export.awk", "CHECK.LOG"],
     "plain", None),
    ("positive pay", ["--positive-pay", "--bank-account", BANK],
     ["mawk", "-f", "positive_pay.awk", "CHECK.VOID", "CHECK.LOG"], "pay", (1.1, None, 64)),
    ("reconcile", ["--reconcile", "statement.csv", "--csv"],
     ["python3", "reconcile.py", "CHECK.LOG", "statement.csv"], "plain", (None, 2.0, None)),
]


def run(command, folder, out_path):
    """Wall seconds and peak memory in KB of one run, its output into out_path; None for a
    run that took longer than LONGEST seconds, which is stopped. The memory is what
    /usr/bin/time tells of its child: a child of this script would count the script's own
    pages, which it had until its exec."""
    peak = out_path + ".rss"
    with open(out_path, "wb") as out:
        start = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak] + command, cwd=folder,
                                 stdout=out, stderr=subprocess.DEVNULL, start_new_session=True)
        # A blocking wait, so the time is the child's to the microsecond; a timer stops a
        # run that goes on too long.
        stopper = threading.Timer(LONGEST, os.killpg, (child.pid, signal.SIGKILL))
        stopper.start()
        _, status = os.waitpid(child.pid, 0)
        wall = time.perf_counter() - start
        stopper.cancel()
        child.returncode = status
        if os.WIFSIGNALED(status):
            return None
    with open(peak) as f:
        return wall, int(f.read().split()[-1])


def best(command, folder, out_path, runs, first):
    """The best time and the largest peak of runs runs, the first of them the comparison's
    run; a run longer than SLOW seconds is not repeated, its noise being small beside it."""
    results = [first] + [run(command, folder, out_path) for _ in range(runs - 1)
                         if first[0] < SLOW]
    return min(r[0] for r in results), max(r[1] for r in results)


def too_long(name, who):
    print("    %-13s %s took longer than %d s: stopped, no ratio" % (name, who, LONGEST))


def folders(top, lines):
    """The inputs of lines lines: plain/ holds the log and the statement, pay/ the same log
    with CHECK.VOID beside it (every export reads CHECK.VOID, and the export peers do not)."""
    plain, pay = os.path.join(top, "plain"), os.path.join(top, "pay")
    os.makedirs(plain)
    os.makedirs(pay)
    register_data.write(plain, lines)
    os.rename(os.path.join(plain, "CHECK.VOID"), os.path.join(pay, "CHECK.VOID"))
    os.link(os.path.join(plain, "CHECK.LOG"), os.path.join(pay, "CHECK.LOG"))
    for folder in (plain, pay):
        for name in ("export.awk", "positive_pay.awk", "reconcile.py"):
            shutil.copy(os.path.join(HERE, name), folder)
    return {"plain": plain, "pay": pay}


def verdict(ok):
    return "met" if ok else "NOT met"


def targets(target, t_ratio, m_ratio, ours_mb):
    if target is None:
        return ""
    time_at, memory_at, mb_at = target
    said = []
    if time_at:
        said.append("time <= %.2f: %s" % (time_at, verdict(t_ratio <= time_at)))
    if memory_at:
        said.append("memory <= %.1fx: %s" % (memory_at, verdict(m_ratio <= memory_at)))
    if mb_at:
        said.append("<= %d MB: %s" % (mb_at, verdict(ours_mb <= mb_at)))
    return "   (at 1M: " + "; ".join(said) + ")"


def bench(build, lines, runs):
    program = os.path.join(build, "veldran-log")
    top = tempfile.mkdtemp(prefix="veldran-register-bench-")
    all_same = True
    try:
        where = folders(top, lines)
        print("  %d lines (%.1f MB of log)" %
              (lines, os.path.getsize(os.path.join(where["plain"], "CHECK.LOG")) / 1e6))
        for name, args, peer, folder, target in JOBS:
            cwd = where[folder]
            ours_out, peer_out = os.path.join(top, "ours"), os.path.join(top, "peer")
            first_ours = run([program] + args, cwd, ours_out)
            if first_ours is None:
                too_long(name, "veldran-log")
                continue
            first_peer = run(peer, cwd, peer_out)
            if first_peer is None:
                too_long(name, "the peer")
                continue
            with open(ours_out, "rb") as a, open(peer_out, "rb") as b:
                same = a.read() == b.read()
            if not same:
                all_same = False
                print("    %-13s the outputs differ (%s): no ratio" % (name, " ".join(peer[:3])))
                continue
            t_ours, m_ours = best([program] + args, cwd, ours_out, runs, first_ours)
            t_peer, m_peer = best(peer, cwd, peer_out, runs, first_peer)
            print("    %-13s %8.3f s %8.1f MB   %-7s %8.3f s %8.1f MB   time %5.2f  memory %6.2f%s" %
                  (name, t_ours, m_ours / 1024, peer[0], t_peer, m_peer / 1024, t_ours / t_peer,
                   m_ours / m_peer, targets(target, t_ours / t_peer, m_ours / m_peer,
                                            m_ours / 1024) if lines >= 1000000 else ""))
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return all_same


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in argv[1:] if a.startswith("--") and "=" in a)
    build = os.path.abspath(args[0] if args else "build")
    counts = [int(n) for n in options.get("lines", "10000,100000,1000000").split(",")]
    runs = int(options.get("runs", 3))
    if not shutil.which("mawk") or not os.path.exists("/usr/bin/time"):
        print("Register: not measured (mawk or /usr/bin/time is missing: tools/deps.sh bench "
              "installs them)")
        return 0
    print("Register: veldran-log against its peers, the same outputs byte for byte (best of %d, "
          "peak memory)" % runs)
    same = True
    for lines in counts:
        same &= bench(build, lines, runs)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

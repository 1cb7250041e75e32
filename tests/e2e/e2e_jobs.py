"""e2e_jobs.py — a check whose job went through the print service when the check writer was
killed: CHECK.JOBS keeps its record, and the next run asks the destination, puts a check
that printed meanwhile into CHECK.LOG, drops one that was canceled, and names one whose
fate it cannot learn; while another run in the folder is going, its records are left to it."""

import fcntl
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_print  # noqa: E402
from e2e_print import VELDRAN, WATER_LOG, PrintRun, bridge_pdf, wait_until  # noqa: E402
from e2e_session import RENT, job as check_job
from harness import run_tests  # noqa: E402
from print_rig import Rig  # noqa: E402

rig = None
# A destination that nothing answers at: the second run's start-up ends on it, with status
# 2, once the records are settled, so that its stderr is all it says.
NOWHERE = "ipp://127.0.0.1:1/ipp/print"


def records(r):
    """The records of CHECK.JOBS: [time, destination, job id, log line]."""
    text = r.read("CHECK.JOBS") or ""
    assert text == "" or text.endswith("\r\n"), repr(text)
    return [line.split("\t", 3) for line in text.split("\r\n") if line]


def killed_in_the_wait(r, dest):
    """The water check printed to dest, and the run killed once its job has an id."""
    r.water()
    r.expect("PRINTING THE CHECK. PLEASE WAIT.")
    assert wait_until(lambda: records(r) and records(r)[0][2] != "0", 10), records(r)
    [[_, to, job, line]] = records(r)
    assert (to, line + "\r\n") == (dest, WATER_LOG), records(r)
    os.kill(r.t.pid(), signal.SIGKILL)
    assert wait_until(r.t.dead)
    return job


def next_starts(r, runs):
    """That many more runs started at once in the same folder: the stderr of each."""
    procs = [subprocess.Popen([VELDRAN, "--printer", NOWHERE, "--printer-timeout", "5"],
                              cwd=r.folder, env=rig.env(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
             for _ in range(runs)]
    said = []
    for p in procs:
        _, err = p.communicate(timeout=60)
        assert p.returncode == 2, (p.returncode, err)
        assert err.endswith("veldran: printer %s: connection refused\n" % NOWHERE), err
        said.append(err.splitlines()[:-1])
    return said


def next_start(r):
    """The start-up of a second run in the same folder: its stderr."""
    return next_starts(r, 1)[0]


def test_a_check_killed_in_the_wait_is_recorded_or_dropped_by_its_fate():
    eng = rig.engine("jobs-done", seconds=6)
    r = PrintRun("--printer", eng.uri)
    try:
        killed_in_the_wait(r, eng.uri)
        assert wait_until(lambda: eng.pages("done") == 1, 20)
        assert wait_until(lambda: rig.job_states(eng.uri) == [("check 1", "completed")], 20)
        assert r.log() == ""
        # While another run in the folder is going (the test, holding the lock each run
        # holds), a start leaves the record alone: the other run may yet record it.
        kept = r.read("CHECK.JOBS")
        with open(r.path("CHECK.JOBS.live"), "a") as live:
            fcntl.flock(live, fcntl.LOCK_SH)
            assert next_start(r) == ["veldran: another run in this folder is still going; "
                                     "the 1 job in CHECK.JOBS is left to it"]
            assert r.log() == "" and r.read("CHECK.JOBS") == kept
        # It ended. Two runs start at once: one of them settles the record, and the check goes into
        # CHECK.LOG once.
        said = next_starts(r, 2)
        assert sorted(said) == [
            [], ["veldran: check 1 printed after the last run ended; it is now in CHECK.LOG"]
        ], said
        assert r.log() == WATER_LOG
        assert r.read("CHECK.JOBS") is None
        assert next_start(r) == []  # told once, and recorded once
        assert r.log() == WATER_LOG
    finally:
        r.close()

    rig.cups()
    busy = rig.engine("jobs-busy", seconds=15)
    rig.queue("jobs-busy", busy.uri)
    # A job before the check's keeps the printer busy: the check's waits in the queue, and
    # is canceled there with no page done.
    rig.admin("lp", "-d", "jobs-busy", "-t", "before", bridge_pdf(check_job(*RENT)))
    assert wait_until(lambda: busy.pages("begun") == 1, 20)
    r = PrintRun("--printer", "jobs-busy", "--printer-timeout", "60")
    try:
        job = killed_in_the_wait(r, "jobs-busy")
        rig.admin("cancel", "jobs-busy-%s" % job)
        assert wait_until(lambda: states_of("jobs-busy")[1:] == ["canceled"], 20)
        said = next_start(r)
        assert said == [
            "veldran: check 1 (job %s at jobs-busy) was canceled and did not print" % job], said
        assert r.log() == ""
        assert r.read("CHECK.JOBS") is None
    finally:
        r.close()


def states_of(queue):
    return [state for _, state in rig.job_states(rig.queue_uri(queue))]


def test_a_record_whose_destination_is_out_of_reach_is_kept_and_named():
    eng = rig.engine("jobs-gone", seconds=20)
    r = PrintRun("--printer", eng.uri)
    try:
        job = killed_in_the_wait(r, eng.uri)
        rig.stop(eng.proc)
        kept = r.read("CHECK.JOBS")
        started = time.time()
        said = next_start(r)
        assert time.time() - started < 15
        assert said == ["veldran: check 1 (job %s at %s) may still print; it is not in CHECK.LOG"
                        " (connection refused)" % (job, eng.uri)], said
        assert r.read("CHECK.JOBS") == kept
        assert r.log() == ""
    finally:
        r.close()


if __name__ == "__main__":
    with Rig() as rig:
        e2e_print.rig = rig
        only = os.environ.get("VELDRAN_E2E_ONLY")
        status = run_tests({k: v for k, v in globals().items()
                            if k.startswith("test_") and (not only or only in k)})
    sys.exit(status)

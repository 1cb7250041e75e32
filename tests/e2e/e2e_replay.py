"""e2e_replay.py — what the renderer sends, replayed through a terminal model: after every
refresh of a whole session the terminal shows exactly the screen model (every cell, every
colour, the cursor and its shape), on terminals of 16 and of 8 colours, and the giving back
leaves the cursor shown in the user's shape; the real program on a pseudo-terminal sends
exactly the bytes the headless recording says it does, so the benchmark's per-refresh
figures are the program's own; and those bytes are within the benchmark's targets."""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import bench  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")


def replay(refreshes, eight, skip=None):
    """Feeds the refreshes to a terminal; the first refresh whose screen is wrong and what
    is wrong with it, or None. skip: a refresh whose bytes are lost on the way."""
    term = bench.Terminal()
    for i, r in enumerate(refreshes):
        if i != skip:
            term.feed(r.data)
        wrong = bench.differences(term, r, eight)
        if wrong:
            return i, wrong
    return None, term


def test_every_refresh_shows_the_model():
    for eight in (False, True):
        refreshes, _, restore = bench.record(BUILD, bench.session_keys(), eight)
        kinds = {r.kind for r in refreshes}
        assert kinds == {"key", "delay", "exit"}, kinds
        at, result = replay(refreshes, eight)
        assert at is None, "refresh %d of %d (%s), eight colours %s: %s" % (
            at, len(refreshes), refreshes[at].kind, eight, result)
        term = result
        term.feed(restore)
        x, y, _ = refreshes[-1].cursor
        assert (term.x, term.y) == (x, y), (term.x, term.y)
        assert term.visible and term.shape == 0 and term.pen == (None, None, False, False)


# The comparison has teeth: one echoed key lost on the way is seen at once.
def test_a_lost_refresh_is_seen():
    refreshes, _, _ = bench.record(BUILD, bench.session_keys())
    echo = next(i for i in range(1, len(refreshes))
                if bench.is_echo(refreshes[i - 1], refreshes[i]))
    at, wrong = replay(refreshes, False, skip=echo)
    assert at == echo and wrong and wrong[0].startswith("cell"), (echo, at, wrong)


def test_the_real_program_sends_the_recorded_bytes():
    keys = bench.session_keys()
    refreshes, attach, restore = bench.record(BUILD, keys)
    folder = bench.session_folder()
    try:
        out, _, _, _ = bench.run_on_pty(os.path.join(BUILD, "veldran"), folder, keys)
        with open(os.path.join(folder, "CHECK.LOG"), "rb") as f:
            assert f.read().count(b"\r\n") == 3
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    expected = attach + b"".join(r.data for r in refreshes) + restore
    if out != expected:
        at = next((i for i, (a, b) in enumerate(zip(out, expected)) if a != b),
                  min(len(out), len(expected)))
        raise AssertionError("the pty got %d bytes, the recording has %d; first difference at "
                             "byte %d: %r against %r" % (len(out), len(expected), at,
                                                         out[at:at + 40], expected[at:at + 40]))


# The bytes are deterministic, so the benchmark's byte targets hold as a test: the whole
# session within 1.1 times the changed-cell bound, and each echoed key at most 3 bytes.
def test_the_bytes_on_the_wire_are_within_the_targets():
    refreshes, attach, restore = bench.record(BUILD, bench.session_keys())
    total = len(attach) + sum(len(r.data) for r in refreshes) + len(restore)
    bound = sum(bench.lower_bounds(refreshes))
    assert total <= 1.1 * bound, "%d bytes against a bound of %d" % (total, bound)
    echoes = [len(refreshes[i].data) for i in range(1, len(refreshes))
              if bench.is_echo(refreshes[i - 1], refreshes[i])]
    assert len(echoes) >= 50 and max(echoes) <= 3, echoes


if __name__ == "__main__":
    from harness import run_tests  # beside this script
    sys.exit(run_tests(globals()))

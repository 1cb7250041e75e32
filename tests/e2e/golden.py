"""golden.py — whole-screen snapshots of a Term, compared with the files of screens/.

A screen file holds the text plane between bars (so trailing blanks show), then the colour
plane with one letter per cell, then the legend of those letters as DOS attributes, and the
cursor (its place only when it shows). A stray cell anywhere on the screen shows in a diff of the files. The colours are
what the eye sees: a blank shows only its background, so a blank's attribute is written
as that colour on itself ("blue on blue"), whatever text colour the terminal holds there.

    expect_screen(t, "balance", masks=[(68, 9, year)])

With VELDRAN_UPDATE_SCREENS=1 in the environment (make screens) the files are written from
the screens the programs show instead; read the diff before committing them.
"""

import difflib
import os
import string
import time

from harness import check, seen

SCREENS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "screens")
UPDATE = os.environ.get("VELDRAN_UPDATE_SCREENS", "") not in ("", "0")

COLOURS = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
           "dark grey", "light blue", "light green", "light cyan", "light red",
           "light magenta", "yellow", "white"]
LETTERS = string.ascii_uppercase + string.ascii_lowercase + string.digits


def describe(attr):
    text = "%s on %s" % (COLOURS[attr & 15], COLOURS[(attr >> 4) & 7])
    return text + ", blinking" if attr & 0x80 else text


def render(t, masks=()):
    """The screen file's text for what t shows now. Each mask (x, y, text) writes '#' over
    the cells where text stands at x, y (the current date, say); anything else there is
    left as it is, so that it shows as a difference."""
    cells = t.cells()
    text = ["".join(c[0] for c in row) for row in cells]
    for x, y, want in masks:
        line = text[y - 1]
        if line[x - 1:x - 1 + len(want)] == want:
            text[y - 1] = line[:x - 1] + "#" * len(want) + line[x - 1 + len(want):]
    attrs = [[seen(ch, fg | (bg << 4) | (0x80 if blink else 0)) for ch, fg, bg, blink in row]
             for row in cells]
    # tmux hides the cursor of a pane whose program has ended, whatever it was left as.
    shown = "ended" if t.dead() else "shown" if t.cursor_visible() else "hidden"
    return lay_out(t.cols, t.rows, text, attrs, t.cursor(), shown)


def lay_out(cols, rows, text, attrs, cursor, shown):
    used = sorted({a for row in attrs for a in row})
    letter = {a: LETTERS[i] for i, a in enumerate(used)}
    x, y = cursor
    out = ["text %dx%d" % (cols, rows)]
    out += ["|%s|" % line for line in text]
    out += ["colours"]
    out += ["|%s|" % "".join(letter[a] for a in row) for row in attrs]
    out += ["legend"]
    out += ["%s  %02X  %s" % (letter[a], a, describe(a)) for a in used]
    # A hidden cursor's place is not part of the look: the renderer leaves it where it is.
    out += ["cursor hidden" if shown == "hidden" else "cursor %d,%d %s" % (x, y, shown)]
    return "\n".join(out) + "\n"


def _path(name):
    return os.path.join(SCREENS, name + ".screen")


def _settled(t, masks, timeout):
    """The screen once it has stayed the same for a moment (a panel's sweep is over)."""
    end = time.monotonic() + timeout
    last = render(t, masks)
    while time.monotonic() < end:
        time.sleep(0.3)
        now = render(t, masks)
        if now == last:
            return now
        last = now
    return last


def _cells(screen):
    """{(x, y): (character, attribute)} of a screen file's text, 1-based."""
    text, colours, legend, part = [], [], {}, None
    for line in screen.split("\n"):
        if line.startswith("text ") or line in ("colours", "legend"):
            part = line.split()[0]
        elif part == "text" and line.startswith("|"):
            text.append(line[1:-1])
        elif part == "colours" and line.startswith("|"):
            colours.append(line[1:-1])
        elif part == "legend" and line[1:3] == "  ":
            legend[line[0]] = int(line[3:5], 16)
    cells = {}
    for y, line in enumerate(text):
        for x, ch in enumerate(line):
            cells[(x + 1, y + 1)] = [ch, None]
    for y, line in enumerate(colours):
        for x, letter in enumerate(line):
            cells.setdefault((x + 1, y + 1), ["", None])[1] = legend.get(letter)
    return cells


def _cells_that_differ(want, got, limit=12):
    w, g = _cells(want), _cells(got)
    out = []
    for x, y in sorted(set(w) | set(g), key=lambda k: (k[1], k[0])):
        a, b = w.get((x, y), ["", None]), g.get((x, y), ["", None])
        if a != b:
            out.append("  (%d,%d) want %r %s, got %r %s" % (
                x, y, a[0], describe(a[1]) if a[1] is not None else "-",
                b[0], describe(b[1]) if b[1] is not None else "-"))
    more = len(out) - limit
    return out[:limit] + (["  ... and %d more" % more] if more > 0 else [])


def expect_screen(t, name, masks=(), timeout=5):
    """Checks the whole screen against screens/NAME.screen, waiting up to timeout for it
    to come; on a mismatch prints a diff of the files and the cells that differ."""
    path = _path(name)
    if UPDATE:
        got = _settled(t, masks, timeout)
        os.makedirs(SCREENS, exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(got)
        print("wrote", os.path.relpath(path))
        return True
    try:
        with open(path, encoding="utf-8", newline="\n") as f:
            want = f.read()
    except FileNotFoundError:
        check(False, "%s: no %s; make screens writes it" % (name, path))
        return False
    end = time.monotonic() + timeout
    got = render(t, masks)
    while got != want and time.monotonic() < end:
        time.sleep(0.05)
        got = render(t, masks)
    if got == want:
        return True
    diff = difflib.unified_diff(want.split("\n"), got.split("\n"), "screens/%s.screen" % name,
                                "the screen", n=1, lineterm="")
    print("\n".join(diff))
    print("cells that differ (x,y):")
    print("\n".join(_cells_that_differ(want, got)))
    check(False, "%s: the screen differs from screens/%s.screen" % (name, name))
    return False

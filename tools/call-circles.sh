#!/bin/sh
# Lists the circles of calls between the files of a folder (src/console unless told): file A
# calls a function of file B, which calls on, through the folder's files, back into A. The
# call graph is cscope's. Prints each circle with the calls between its files; the status
# is 1 when there is one, 0 when there is none. With --graph it prints every file's calls too.
set -e
graph=0
if [ "$1" = --graph ]; then
  graph=1
  shift
fi
folder=${1:-src/console}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
find "$folder" \( -name '*.cpp' -o -name '*.h' \) | sort >"$work/files"
cscope -b -k -i "$work/files" -f "$work/db"
# Every call site in a source file (a header's prototypes and attributes call nothing): the
# file it is in and the function called.
cscope -d -f "$work/db" -L -2 '.*' | awk '$1 ~ /\.cpp$/ { print $1, $2 }' | sort -u >"$work/calls"
# Where each function called is defined in the folder (a static one may be in several).
awk '{ print $2 }' "$work/calls" | sort -u | while read -r name; do
  cscope -d -f "$work/db" -L -1 "$name" |
    awk -v name="$name" '(index($0, name "(") || index($0, name " (")) && $0 !~ /;[ \t]*$/ { print name, $1 }'
done >"$work/definitions"
python3 - "$work/calls" "$work/definitions" "$graph" <<'PY'
import sys
from collections import defaultdict
calls = [line.split() for line in open(sys.argv[1])]
defined = defaultdict(set)
for name, path in (line.split() for line in open(sys.argv[2])):
    defined[name].add(path)
edges = defaultdict(set)
for caller, name in calls:
    homes = defined.get(name, set())
    # A function of the caller's own file comes first: a static one shadows the others.
    for callee in ({caller} if caller in homes else homes):
        if callee != caller:
            edges[caller].add(callee)
if sys.argv[3] == "1":
    for f in sorted(edges):
        print("%s -> %s" % (f, ", ".join(sorted(edges[f]))))
# The strongly connected components of more than one file are the circles.
index, low, stack, on_stack, found = {}, {}, [], set(), []
def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in sorted(edges[v]):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        part = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            part.append(w)
            if w == v:
                break
        if len(part) > 1:
            found.append(sorted(part))
sys.setrecursionlimit(10000)
for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
    if v not in index:
        visit(v)
for part in found:
    inside = set(part)
    print("circle:")
    for f in part:
        print("  %s -> %s" % (f, ", ".join(sorted(edges[f] & inside))))
sys.exit(1 if found else 0)
PY

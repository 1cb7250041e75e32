#!/bin/sh
# Lists the circles of calls in each folder given (every folder of src/ unless told): file A
# calls a function of file B, which calls on, through the folder's files, back into A. A
# folder is one room with all its sub-folders; where it has sub-folders, they are rooms
# too, its own files one more, and a circle of calls between rooms is listed as well (a
# room calls only downwards). The call graph is the compiler's: every source of the folder
# that the build compiles is compiled again, unoptimised, with g++ -fcallgraph-info, from
# the build's own commands, so it is every direct call as the compiler sees it, whatever
# the tree's path (a call through a pointer, such as con.device->refresh, is no edge).
# Prints each circle with the calls between its files; the status is 1 when there is one,
# 0 when there is none, 2 when a source does not compile. --graph prints every file's calls.
# A circle listed in tools/call-circles.known (its files on one line) is one being taken
# apart: it is printed, and fails nothing; once it is gone, a note says to take its line out.
# Usage: sh tools/call-circles.sh [--graph] [FOLDER...]
set -e
graph=0
if [ "$1" = --graph ]; then
  graph=1
  shift
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- "$repo"/src/*/
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# The build's commands, with no build: the configuration alone writes them.
if ! cmake -S "$repo" -B "$work/build" -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log" >&2
  exit 2
fi
python3 - "$repo" "$work" "$graph" "$@" <<'PY'
import json, os, re, shlex, subprocess, sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

repo, work, graph = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
folders = [os.path.realpath(f) for f in sys.argv[4:]]
real_repo = os.path.realpath(repo)
known = set()
if os.path.exists(os.path.join(repo, "tools", "call-circles.known")):
    for line in open(os.path.join(repo, "tools", "call-circles.known")):
        if line.strip() and not line.startswith("#"):
            known.add(tuple(sorted(line.split())))
seen = set()


def name(path):
    """A file as the report names it: from the top of the tree, the same wherever that is."""
    return os.path.relpath(path, real_repo)


def inside(path, folder):
    return path.startswith(folder + os.sep)


def command(entry, out):
    """The build's command for one source, made to write its call graph beside out."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for w in words:
        if skip:
            skip = False
        elif w in ("-o", "-MT", "-MF", "-MQ"):
            skip = True
        elif w not in ("-MD", "-MMD"):
            kept.append(w)
    return kept + ["-O0", "-fcallgraph-info", "-o", out]


entries = {}
for entry in json.load(open(os.path.join(work, "build", "compile_commands.json"))):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if any(inside(path, f) for f in folders):
        entries.setdefault(path, entry)


def compile_one(item):
    n, (path, entry) = item
    out = os.path.join(work, "%d.o" % n)
    done = subprocess.run(command(entry, out), cwd=entry["directory"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        return path, None, done.stdout.decode(errors="replace")
    return path, os.path.join(work, "%d.ci" % n), ""


NODE = re.compile(r'^node: \{ title: "([^"]*)" label: "([^"\\]*)')
EDGE = re.compile(r'^edge: \{ sourcename: "[^"]*" targetname: "([^"]*)"')
defines = defaultdict(set)   # function (its linker name) -> the files that define it
labels = {}                  # function -> how it reads
called = {}                  # file -> the functions its code calls
jobs = min(8, os.cpu_count() or 2)
with ThreadPoolExecutor(jobs) as pool:
    results = list(pool.map(compile_one, enumerate(sorted(entries.items()))))
for path, ci, errors in results:
    if ci is None:
        sys.stderr.write("call-circles: %s does not compile:\n%s" % (name(path), errors))
        sys.exit(2)
    called[path] = set()
    for line in open(ci):
        node, edge = NODE.match(line), EDGE.match(line)
        # A file's own functions have bodies; a function it only calls is drawn as an
        # ellipse. A static function's title carries its file, so no other file calls it.
        if node and "shape : ellipse" not in line and ":" not in node.group(1):
            defines[node.group(1)].add(path)
            labels[node.group(1)] = node.group(2)
        elif edge:
            called[path].add(edge.group(1))

edges = defaultdict(lambda: defaultdict(set))  # caller file -> callee file -> functions
for caller, names in called.items():
    for fn in names:
        homes = defines.get(fn, set())
        # An inline function of a header is made in each file that calls it: its own.
        if caller in homes:
            continue
        for callee in homes:
            edges[caller][callee].add(labels.get(fn, fn))


def circles(nodes, arcs):
    """The strongly connected parts of more than one node (Tarjan's, without recursion)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    for root in sorted(nodes):
        if root in index:
            continue
        work_list = [(root, iter(sorted(arcs.get(root, ()))))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work_list:
            v, rest = work_list[-1]
            w = next(rest, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = len(index)
                    stack.append(w)
                    on_stack.add(w)
                    work_list.append((w, iter(sorted(arcs.get(w, ())))))
                elif w in on_stack:
                    low[v] = min(low[v], index[w])
                continue
            work_list.pop()
            if work_list:
                u = work_list[-1][0]
                low[u] = min(low[u], low[v])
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
    return found


status = 0
for folder in folders:
    files = sorted(p for p in called if inside(p, folder))
    mine = set(files)
    for p in sorted(os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs):
        if p.endswith((".cpp", ".cc", ".c")) and p not in entries:
            print("note: %s is compiled by no target of the build: its calls are not seen"
                  % name(p))
    arcs = {f: {g for g in edges[f] if g in mine} for f in files}
    if graph:
        for f in files:
            if arcs[f]:
                print("%s -> %s" % (name(f), ", ".join(sorted(name(g) for g in arcs[f]))))
    for part in circles(files, arcs):
        names = tuple(name(f) for f in part)
        seen.add(names)
        if names in known:
            print("known circle of files in %s, being taken apart:" % name(folder))
        else:
            status = 1
            print("circle of files in %s:" % name(folder))
        for f in part:
            for g in sorted(arcs[f] & set(part)):
                print("  %s -> %s: %s" % (name(f), name(g), ", ".join(sorted(edges[f][g]))))

    def room(path):
        rel = os.path.relpath(path, folder)
        return rel.split(os.sep)[0] if os.sep in rel else "."

    rooms = {room(f) for f in files}
    if len(rooms - {"."}) == 0:
        continue
    room_arcs = defaultdict(set)
    for f in files:
        for g in arcs[f]:
            if room(f) != room(g):
                room_arcs[room(f)].add(room(g))
    for part in circles(rooms, room_arcs):
        status = 1
        print("circle of rooms in %s: %s" % (name(folder), ", ".join(part)))
        for f in files:
            for g in sorted(arcs[f]):
                if room(f) != room(g) and room(f) in part and room(g) in part:
                    print("  %s -> %s: %s" % (name(f), name(g), ", ".join(sorted(edges[f][g]))))
for names in sorted(known - seen):
    if any(inside(os.path.join(real_repo, n), f) for n in names for f in folders):
        print("note: the known circle %s is gone: take its line out of tools/call-circles.known"
              % " ".join(names))
sys.exit(status)
PY

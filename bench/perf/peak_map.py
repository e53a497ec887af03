#!/usr/bin/env python3
"""What the app's resident memory is made of at each screen's peak, against a bare window.

    bench/perf/peak_map.py BUILD_DIR [--group NAME] [--top N]

Runs the bare SDL2 + OpenGL window and one group of exercises.py's walk (sign-in, roster,
map, then the group's scenes; "kit" by default) under Xvfb, reads the process's resident
set every 10 ms and, each time a phase (the stretch after one of the script's "report"
lines) reaches a new high, takes /proc/PID/smaps apart by mapping: [heap] (malloc's main
arena: the app's own blocks and the driver's small ones), anonymous mappings (blocks of
64 KiB and more, malloc's other arenas, thread stacks, the driver's JIT code), and every
file mapped (our binary, each library). Prints, for sign-in, the map and the group's
highest phase, the mappings that hold the most beyond the bare window's. Use it with
heaptrack (heaptrack_print --print-peaks) to see whose blocks the heap holds.
Use a Release build; without a DISPLAY the script runs itself under xvfb-run.
"""
import argparse
import collections
import os
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from exercises import GROUPS, script  # noqa: E402
from run import SCREEN, signed_in_store  # noqa: E402


def smaps(pid):
    """{mapping: resident KiB}; anonymous mappings grouped by their permissions."""
    held = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if fields and "-" in fields[0] and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else f"[anon {fields[1]}]"
            elif fields and fields[0] == "Rss:":
                held[name] += int(fields[1])
    return held


def peaks(cmd):
    """{phase: (resident KiB, smaps)} at each phase's highest sample."""
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                         env=env)
    phase = ["start"]

    def follow():
        for line in p.stdout:
            parts = line.split()
            if len(parts) >= 2 and parts[0] == "report":
                phase[0] = parts[1]

    threading.Thread(target=follow, daemon=True).start()
    out = {}
    while p.poll() is None:
        try:
            with open(f"/proc/{p.pid}/status") as f:
                rss = next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))
            if rss > out.get(phase[0], (0, None))[0] + 256:
                out[phase[0]] = (rss, smaps(p.pid))
        except (OSError, StopIteration):
            break
        time.sleep(0.01)
    return out


def show(title, rss, held, bare, top):
    print(f"{title}: {rss / 1024:.1f} MiB resident, {(rss - sum(bare.values())) / 1024:+.1f}"
          " MiB over the bare window")
    for name in sorted(held, key=lambda k: -(held[k] - bare.get(k, 0)))[:top]:
        print(f"  {held[name] / 1024:7.2f} MiB (bare {bare.get(name, 0) / 1024:6.2f})  {name}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", type=Path)
    ap.add_argument("--group", default="kit", choices=list(GROUPS))
    ap.add_argument("--top", type=int, default=12)
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable,
                               *sys.argv])
    build = a.build.resolve()
    bare = peaks([build / "bench/bare_window", "--idle", "2"])
    bare_rss, bare_held = max(bare.values(), key=lambda v: v[0])
    course, practice = GROUPS[a.group]
    lines = script(course, practice)
    # Phases for the screens before the exercises.
    marks = {"expect-scene Inicio": "signin", "expect-scene Menu": "roster",
             "expect-scene Principal": "map"}
    walk = []
    for line in lines:
        walk.append(line)
        if marks.get(line):
            walk.append(f"report {marks.pop(line)}")
    with tempfile.TemporaryDirectory() as tmp:
        data = Path(tmp) / "data"
        signed_in_store(data)
        (Path(tmp) / "walk.txt").write_text("\n".join(walk) + "\n")
        app = peaks([build / "game/lumira2", "--data-dir", data, "--script",
                     Path(tmp) / "walk.txt"])
    print(f"bare window: {bare_rss / 1024:.1f} MiB resident")
    highest = max(app, key=lambda k: app[k][0])
    for phase in ["signin", "map", highest]:
        if phase in app:
            show(phase, *app[phase], bare_held, a.top)


if __name__ == "__main__":
    main()

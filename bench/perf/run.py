#!/usr/bin/env python3
"""The app against a bare SDL2 + OpenGL window, interleaved round by round under Xvfb.

    bench/perf/run.py BUILD_DIR [--rounds N] [--idle SECONDS] [--frames SECONDS]

Each round runs, one after the other: the bare window and the app to their first
presented frame (three times each; the wall time and the CPU of every thread to it); the bare window idle, the app idle on the sign-in
screen; the bare window redrawing at 60 Hz; the app idle on the roster and on the map,
then the map with the pointer moving from button to button so a hover fade is always
running, and the same over the answers of an exercise of the practice room. CPU counts every thread of the process (the GL driver draws on its own
threads), read with getrusage(RUSAGE_SELF) inside each program ("report" lines of the
app's scripts); peak memory is the process's peak resident set so far. Prints every
round and the medians; ratios are the app's figure over the bare window's of the same
round. Use a Release build; without a DISPLAY the script runs itself under xvfb-run.
The bare window's clear compiles no shader: a row shows it drawing one textured quad
(--shader), what the software renderer's compiler takes by itself.

Mesa keeps the shaders it compiled in an on-disk cache, and llvmpipe reads its compiled
code back from it: a warm cache saves LLVM's optimiser and code generator their time and
memory (about 6 MiB of the peak). --shader-cache says which start is measured: "cold"
(the default; every run gets an empty cache of its own, as in CI and a student's first
start) or "warm" (one cache for all runs, filled by a first round that is not counted).
"""
import argparse
import os
import platform
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

SCREEN = "1280x720x24"
# Buttons on the map that fade when the pointer comes over them or leaves them.
HOVER_TARGETS = ["BtnTutorial", "BtnAjuda", "BtnCertificado", "BtnVolta"] + [
    f"Cidade{i}" for i in range(11)
]
HOVER_STEP = 1 / 60  # a pointer move every frame: a control fades in and another out each frame
# An exercise of the practice room, its answer buttons hovered in turn the same way.
EXERCISE = "Practice_Clothes"
EXERCISE_TARGETS = ["Resposta1", "Resposta2", "Resposta3"]


def reports(output):
    """{label: {wall, cpu, main, frames, peak_rss_kib}} from a run's "report" lines."""
    out = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) < 3 or parts[0] != "report":
            continue
        out[parts[1]] = {k: float(v) for k, v in (p.split("=") for p in parts[2:])}
    return out


def first_frame_ms(output):
    return first_frame(output)[0]


def first_frame(output):
    """(wall ms, CPU ms of every thread) to the first presented frame, from
    "first frame after W ms, C ms of CPU (every thread)"."""
    for line in output.splitlines():
        if line.startswith("first frame after"):
            parts = line.replace(",", " ").split()
            return float(parts[3]), float(parts[5]) if len(parts) > 5 else float("nan")
    raise RuntimeError("no first frame reported:\n" + output)


# Where Mesa's shader cache is for a run: None for an empty one each time (cold).
SHADER_CACHE = {"dir": None}


def run(cmd, timeout=180):
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    cache = SHADER_CACHE["dir"] or tempfile.mkdtemp(prefix="shader-cache-")
    env["MESA_SHADER_CACHE_DIR"] = str(cache)
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, env=env)
    finally:
        if not SHADER_CACHE["dir"]:
            shutil.rmtree(cache, ignore_errors=True)
    if r.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, cmd))} exited {r.returncode}:\n{r.stdout}\n{r.stderr}")
    return r.stdout


def signed_in_store(folder):
    """A settings store whose school account is signed in (the roster comes next)."""
    folder.mkdir(parents=True, exist_ok=True)
    db = sqlite3.connect(folder / "prefs.sqlite")
    db.executescript(
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " int_value INTEGER, text_value TEXT); PRAGMA user_version = 1;"
    )
    rows = [
        ("usuario", "bench"),
        ("dados_aluno", "1001*N*Bench Student*1*English*Lumira 2*L2-A*2026-01-01*b@example.com"),
    ]
    db.executemany("INSERT OR REPLACE INTO prefs VALUES(?, 2, NULL, ?)", rows)
    db.commit()
    db.close()


def idle_lines(name, seconds):
    return [f"wait 1", f"report {name}-start", f"wait {seconds}", f"report {name}-end"]


def signin_script(idle):
    return ["wait 1.5", "expect-scene Inicio", *idle_lines("signin", idle), "quit"]


def roster_map_script(idle, frames):
    lines = ["wait 1.5", "expect-scene Inicio", "wait 15", "expect-scene Menu", "wait 3"]
    lines += idle_lines("roster", idle)
    lines += ["click ClicouPlayNew", "type Usuario bench", "click ClicouNew", "wait 3",
              "expect-scene Principal"]
    lines += idle_lines("map", idle)
    lines += hover_lines("hover", HOVER_TARGETS, frames)
    lines += ["click BtnPractice", "wait 2", "expect-scene PracticeRoom", f"click {EXERCISE}",
              "wait 1", f"expect-scene {EXERCISE}", "wait 2"]
    lines += hover_lines("exercise", EXERCISE_TARGETS, frames)
    return lines + ["quit"]


def hover_lines(name, targets, seconds):
    lines = [f"report {name}-start"]
    for i in range(int(seconds / HOVER_STEP)):
        lines += [f"point {targets[i % len(targets)]}", f"wait {HOVER_STEP}"]
    return lines + [f"report {name}-end"]


def app_run(build, data, lines, work, timeout=180):
    script = work / "script.txt"
    script.write_text("\n".join(lines) + "\n")
    return reports(run([build / "game/lumira2", "--data-dir", data, "--script", script],
                       timeout))


def idle_percent(r, name):
    a, b = r[name + "-start"], r[name + "-end"]
    return 100 * (b["cpu"] - a["cpu"]) / (b["wall"] - a["wall"])


def peak_mib(r, name):
    return r[name + "-end"]["peak_rss_kib"] / 1024


def frame_figures(r, start, end):
    a, b = r[start], r[end]
    n = max(b["frames"] - a["frames"], 1)
    wall = b["wall"] - a["wall"]
    return {"fps": n / wall, "cpu_ms": 1000 * (b["cpu"] - a["cpu"]) / n,
            "main_ms": 1000 * (b["main"] - a["main"]) / n}


def one_round(build, work, idle, frames):
    f = {}
    bare, app = [], []
    startup_data = work / "startup"
    for _ in range(3):
        bare.append(first_frame(run([build / "bench/bare_window"])))
        app.append(first_frame(run([build / "game/lumira2", "--data-dir", startup_data,
                                    "--report-startup"])))
    f["first_bare_ms"], f["first_app_ms"] = (statistics.median(w for w, _ in r) for r in (bare, app))
    f["first_bare_cpu"], f["first_app_cpu"] = (statistics.median(c for _, c in r) for r in (bare, app))

    bare = reports(run([build / "bench/bare_window", "--idle", str(idle)]))
    f["idle_bare"], f["peak_bare"] = idle_percent(bare, "idle"), peak_mib(bare, "idle")
    drawn = reports(run([build / "bench/bare_window", "--idle", "1", "--shader"]))
    f["peak_bare_shader"] = peak_mib(drawn, "idle")
    fresh = work / "fresh"
    subprocess.run(["rm", "-rf", fresh])
    app = app_run(build, fresh, signin_script(idle), work)
    f["idle_signin"], f["peak_signin"] = idle_percent(app, "signin"), peak_mib(app, "signin")

    bare = reports(run([build / "bench/bare_window", "--frames", str(frames)]))
    for k, v in frame_figures(bare, "frames-start", "frames-end").items():
        f["bare_" + k] = v
    signed = work / "signed"
    subprocess.run(["rm", "-rf", signed])
    signed_in_store(signed)
    app = app_run(build, signed, roster_map_script(idle, frames), work)
    for screen in ("roster", "map"):
        f["idle_" + screen], f["peak_" + screen] = idle_percent(app, screen), peak_mib(app, screen)
    for name in ("hover", "exercise"):
        for k, v in frame_figures(app, name + "-start", name + "-end").items():
            f[name + "_" + k] = v
    f["peak_exercise"] = peak_mib(app, "exercise")
    return f


ROWS = [
    # label, key, unit, the bare window's figure of the same round to compare with (or None):
    # a time as a ratio, memory as a difference
    ("first window, bare", "first_bare_ms", "ms", None),
    ("first window, app", "first_app_ms", "ms", "first_bare_ms"),
    ("  CPU to it (all threads), bare", "first_bare_cpu", "ms", None),
    ("  CPU to it (all threads), app", "first_app_cpu", "ms", "first_bare_cpu"),
    ("idle CPU, bare", "idle_bare", "%", None),
    ("idle CPU, sign-in", "idle_signin", "%", None),
    ("idle CPU, roster", "idle_roster", "%", None),
    ("idle CPU, map", "idle_map", "%", None),
    ("peak RSS, bare", "peak_bare", "MiB", None),
    # What the driver's shader compiler takes by itself: one textured quad drawn.
    ("peak RSS, bare + one shader", "peak_bare_shader", "MiB", "peak_bare"),
    ("peak RSS, sign-in", "peak_signin", "MiB", "peak_bare"),
    ("peak RSS, roster", "peak_roster", "MiB", "peak_bare"),
    ("peak RSS, map", "peak_map", "MiB", "peak_bare"),
    ("peak RSS, to the exercise", "peak_exercise", "MiB", "peak_bare"),
    ("frames, bare clear at 60 Hz: fps", "bare_fps", "", None),
    ("  CPU per frame (all threads)", "bare_cpu_ms", "ms", None),
    ("map hover fade: fps", "hover_fps", "", None),
    ("  CPU per frame (all threads)", "hover_cpu_ms", "ms", None),
    ("  main thread per frame", "hover_main_ms", "ms", None),
    ("exercise hover fade: fps", "exercise_fps", "", None),
    ("  CPU per frame (all threads)", "exercise_cpu_ms", "ms", None),
    ("  main thread per frame", "exercise_main_ms", "ms", None),
]


def machine():
    cpu = "?"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    mesa = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libgl1-mesa-dri"],
                          capture_output=True, text=True).stdout or "?"
    load = os.getloadavg()[0]
    cache = ("warm (one for every run, filled by a first round not counted)"
             if SHADER_CACHE["dir"] else "cold (an empty one for every run)")
    return (f"{cpu}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
            f"Mesa {mesa} (llvmpipe), Xvfb {SCREEN}, load average {load:.1f} at start; "
            f"shader cache {cache}")


def add_cache_option(ap):
    ap.add_argument("--shader-cache", choices=["cold", "warm"], default="cold",
                    help="Mesa's on-disk shader cache at each start (default: cold)")


def rounds_to_run(a, tmp):
    """The rounds' numbers; a warm cache gets a round 0 that fills it and is not counted."""
    if a.shader_cache == "cold":
        return list(range(1, a.rounds + 1))
    SHADER_CACHE["dir"] = Path(tmp) / "shader-cache"
    SHADER_CACHE["dir"].mkdir()
    return list(range(0, a.rounds + 1))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", type=Path)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10)
    ap.add_argument("--frames", type=float, default=5)
    add_cache_option(ap)
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable,
                               *sys.argv])
    build = a.build.resolve()
    rounds = []
    with tempfile.TemporaryDirectory() as tmp:
        numbers = rounds_to_run(a, tmp)
        print(machine())
        for i in numbers:
            f = one_round(build, Path(tmp), a.idle, a.frames)
            if i > 0:
                rounds.append(f)
            print(f"round {i} of {a.rounds} done" + (" (fills the cache)" if i == 0 else ""),
                  file=sys.stderr)
    head = f"{'':34}" + "".join(f"{'r' + str(i + 1):>8}" for i in range(len(rounds)))
    print(head + f"{'median':>9}  against bare: median (per round)")
    for label, key, unit, base in ROWS:
        values = [r[key] for r in rounds]
        line = f"{label + (' (' + unit + ')' if unit else ''):34}"
        line += "".join(f"{v:8.2f}" for v in values) + f"{statistics.median(values):9.2f}"
        if base and unit == "MiB":
            diffs = [r[key] - r[base] for r in rounds]
            line += f"  {statistics.median(diffs):+.1f} MiB (" + " ".join(f"{x:+.1f}" for x in diffs) + ")"
        elif base:
            ratios = [r[key] / r[base] for r in rounds]
            line += f"  {statistics.median(ratios):.2f}× (" + " ".join(f"{x:.2f}" for x in ratios) + ")"
        print(line)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The exercise scenes in the real app under Xvfb, against a bare SDL2 + OpenGL window.

    bench/perf/exercises.py BUILD_DIR [--rounds N] [--group NAME ...] [--only SCENE...]

Each round signs a player without flights in, then opens every exercise scene of a group
as a student does (course scenes from the map, practice scenes from the practice room)
and plays a few turns in it; each group is one run of the app. Groups: "kit" (the click
games, the default), "choice" (the listen-and-answer boards, picture and puzzle games),
"drag" (the drag family and the matching board), "boards" (the ten-question boards), or
"all". Per scene it reports:
- open: from the press that opens the scene to the exercise's first frame; wall time, and
  the main thread's CPU in it (the loading panel only waits meanwhile, so the CPU is the
  work of opening beyond the panel);
- play: CPU per presented frame (every thread, and the main thread) while turns are
  answered: feedback, the right/wrong mark rising and sinking, turns switching (from half
  a second after the scene shows: the loading panel's fade over it belongs to opening);
- peak RSS on the scene, and its difference from the bare window's of the same round (the
  app's peak so far: a group's first scene is its own, a later one the group's so far).
A last row plays a practice scene to the end, all right, and measures the result panel
while its confetti flies (the 1.5 s after the points show).
Use a Release build; without a DISPLAY the script runs itself under xvfb-run.
--shader-cache cold|warm: Mesa's shader cache at each start, as in run.py (default cold).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from run import (SCREEN, add_cache_option, app_run, machine, reports, rounds_to_run,  # noqa: E402
                 run, signed_in_store)

# Per group: course scenes (scene, lesson, task), then practice scenes.
GROUPS = {
    "kit": ([("Game1", 1, 1), ("Game14", 4, 2), ("Game6", 6, 1), ("Game18", 8, 2),
             ("Game20", 10, 2)],
            ["Practice_Clothes", "Practice_Feelings", "Practice_Family", "Practice_Home",
             "Practice_School", "Practice_Listening", "Jogo_Forca", "Practice_Wishes",
             "Practice_Catch", "Practice_Injuries"]),
    "choice": ([("Game2", 2, 1), ("Game12", 2, 2), ("Game5", 5, 1), ("Game7", 7, 1),
                ("Game19", 9, 2)],
               ["Practice_Jobs", "Practice_Routines", "Practice_Bomb", "Practice_Memory",
                "Practice_Weather"]),
    "drag": ([("Game11", 1, 2), ("Game3", 3, 1), ("Game13", 3, 2), ("Game4", 4, 1),
              ("Game16", 6, 2)],
             ["Practice_Opposites", "Practice_Plurals", "Game15"]),
    "boards": ([("Game17", 7, 2), ("Game9", 9, 1), ("Game8", 8, 1), ("Game10", 10, 1)],
               ["Practice_Transport"]),
}
# What a student presses before the first turn.
START = {"Game19": ["wait 2", "click BtnStart"], "Practice_Bomb": ["wait 2", "click BtnStart"]}
TURNS = 3  # right answers played on each scene
# Scenes played otherwise: the memory cards judge a pair only at its second card, so the
# first seconds (the cards shown, then turned) stand for its play.
PLAY = {"Practice_Memory": ["wait 12"]}


def to_the_map():
    return ["wait 1.5", "expect-scene Inicio", "wait 15", "expect-scene Menu", "wait 3",
            "click ClicouPlayNew", "click Botao3D", "type Usuario bench", "click ClicouNew",
            "wait 3", "expect-scene Principal", "wait 1"]


def on_scene(scene, press, back):
    """Opens scene with press, plays TURNS answers, quits through the bar to back."""
    return [f"report {scene}-open-start", press, f"expect-scene {scene}", f"report {scene}-open-end",
            *START.get(scene, []), "wait 0.5",
            f"report {scene}-play-start", *PLAY.get(scene, ["answer right"] * TURNS),
            f"report {scene}-play-end",
            "click BarraFixa/BtnSair", "wait 0.5", "click Dialogo/Cartao/Botoes/BYes", "wait 1.5",
            f"expect-scene {back}", "wait 0.5"]


def script(course, practice):
    lines = to_the_map()
    for scene, lesson, task in course:
        lines += [f"click Cidade{lesson}", f"click EscolhaGame/Cartao/Acoes/Task{task}", "wait 1"]
        lines += on_scene(scene, "click Titulo/Cartao/Botoes/ClicouVai", "Principal")
    if practice:
        lines += ["click BtnPractice", "wait 2", "expect-scene PracticeRoom", "wait 1"]
    for scene in practice:
        lines += on_scene(scene, f"click {scene}", "PracticeRoom")
    return lines + ["quit"]


CONFETTI = "Practice_Clothes"


def confetti_script():
    return to_the_map() + ["click BtnPractice", "wait 2", "expect-scene PracticeRoom", "wait 1",
                           f"click {CONFETTI}", f"expect-scene {CONFETTI}", "wait 1",
                           "answer right all", "report confetti-start", "wait 1.5",
                           "report confetti-end", "quit"]


def confetti_round(build, work):
    data = work / "confetti"
    subprocess.run(["rm", "-rf", data])
    signed_in_store(data)
    r = app_run(build, data, confetti_script(), work)
    a, b = r["confetti-start"], r["confetti-end"]
    n = max(b["frames"] - a["frames"], 1)
    return {"open_ms": float("nan"), "open_main_ms": float("nan"),
            "cpu_ms": 1000 * (b["cpu"] - a["cpu"]) / n, "main_ms": 1000 * (b["main"] - a["main"]) / n,
            "fps": n / (b["wall"] - a["wall"]), "peak_mib": b["peak_rss_kib"] / 1024,
            "over_bare_mib": float("nan")}


def one_round(build, work, groups, only=None):
    bare = reports(run([build / "bench/bare_window", "--idle", "2"]))
    f = {}
    for group in groups:
        course, practice = GROUPS[group]
        course = [c for c in course if not only or c[0] in only]
        practice = [p for p in practice if not only or p in only]
        if course or practice:
            f.update(group_run(build, work, course, practice, bare))
    f["result confetti"] = confetti_round(build, work)
    return f


def group_run(build, work, course, practice, bare):
    data = work / "signed"
    subprocess.run(["rm", "-rf", data])
    signed_in_store(data)
    r = app_run(build, data, script(course, practice), work, timeout=900)
    f = {}
    for scene in [c[0] for c in course] + practice:
        a, b = r[f"{scene}-open-start"], r[f"{scene}-open-end"]
        f[scene] = {"open_ms": 1000 * (b["wall"] - a["wall"]),
                    "open_main_ms": 1000 * (b["main"] - a["main"])}
        a, b = r[f"{scene}-play-start"], r[f"{scene}-play-end"]
        n = max(b["frames"] - a["frames"], 1)
        f[scene]["cpu_ms"] = 1000 * (b["cpu"] - a["cpu"]) / n
        f[scene]["main_ms"] = 1000 * (b["main"] - a["main"]) / n
        f[scene]["peak_mib"] = b["peak_rss_kib"] / 1024
        f[scene]["over_bare_mib"] = f[scene]["peak_mib"] - bare["idle-end"]["peak_rss_kib"] / 1024
    return f


COLUMNS = [("open_ms", "open wall (ms)"), ("open_main_ms", "open main CPU (ms)"),
           ("cpu_ms", "frame CPU (ms)"), ("main_ms", "frame main (ms)"),
           ("peak_mib", "peak RSS (MiB)"), ("over_bare_mib", "over bare (MiB)")]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("build", type=Path)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--group", action="append", choices=[*GROUPS, "all"])
    ap.add_argument("--only", nargs="*", help="these scenes only")
    add_cache_option(ap)
    a = ap.parse_args()
    groups = list(GROUPS) if "all" in (a.group or []) else a.group or ["kit"]
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", f"-screen 0 {SCREEN}", sys.executable,
                               *sys.argv])
    build = a.build.resolve()
    rounds = []
    with tempfile.TemporaryDirectory() as tmp:
        numbers = rounds_to_run(a, tmp)
        print(machine())
        for i in numbers:
            f = one_round(build, Path(tmp), groups, a.only)
            if i > 0:
                rounds.append(f)
            print(f"round {i} of {a.rounds} done" + (" (fills the cache)" if i == 0 else ""),
                  file=sys.stderr)
    print(f"medians of {a.rounds} rounds")
    print(f"{'scene':20}" + "".join(f"{title:>20}" for _, title in COLUMNS))
    for scene in rounds[0]:
        cells = [statistics.median(r[scene][k] for r in rounds) for k, _ in COLUMNS]
        print(f"{scene:20}" + "".join(f"{v:20.2f}" for v in cells))
    fps = statistics.median(r["result confetti"]["fps"] for r in rounds)
    print(f"result confetti: {fps:.1f} frames a second")


if __name__ == "__main__":
    main()

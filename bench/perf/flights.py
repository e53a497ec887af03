#!/usr/bin/env python3
"""Every flight scene's benchmark, each in a process of its own, interleaved round by round.

    bench/perf/flights.py BUILD_DIR [--rounds N] [--size WxH]

A round runs BM_FlightTutorial and BM_FlightScene/0 … /10 (bench/flight_scene_bench.cpp)
one after the other, each alone in a fresh process under its own Xvfb, so its peak memory
is that flight's and its opening is a first opening (the shaders compiled in it). Prints
every round and, per scene, the medians over the rounds of: CPU per frame (median and p90
of the run's frames, every thread), opening (load and first frame), peak resident memory,
the 3D pass's triangles and draw calls. Use a Release build.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
from pathlib import Path

SCENES = [("Tutorial", "BM_FlightTutorial")] + [
    (f"Game_{n}", f"BM_FlightScene/{n}") for n in range(11)
]
COUNTERS = ["cpu_ms_median", "cpu_ms_p90", "open_ms", "peak_rss_mib", "triangles", "draw_calls"]


def run_one(bench, name, size):
    w, h = size.split("x")
    env = dict(os.environ, BENCH_W=w, BENCH_H=h)
    cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {size}x24", str(bench),
           f"--benchmark_filter=^{name}/", "--benchmark_format=json"]
    out = subprocess.run(cmd, env=env, capture_output=True, text=True, check=False)
    try:
        runs = json.loads(out.stdout)["benchmarks"]
    except (ValueError, KeyError):
        sys.exit(f"{name}: no result\n{out.stdout[-2000:]}\n{out.stderr[-2000:]}")
    if not runs or "error_message" in runs[0]:
        sys.exit(f"{name}: {runs[0].get('error_message') if runs else 'no run'}")
    return {c: float(runs[0][c]) for c in COUNTERS}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--size", default="1280x720")
    a = p.parse_args()
    bench = Path(a.build) / "bench" / "lumira2_bench"
    results = {scene: [] for scene, _ in SCENES}
    for r in range(a.rounds):
        print(f"round {r + 1}, load {os.getloadavg()[0]:.1f}", flush=True)
        for scene, name in SCENES:
            v = run_one(bench, name, a.size)
            results[scene].append(v)
            print(f"  {scene:9} cpu {v['cpu_ms_median']:6.2f} / p90 {v['cpu_ms_p90']:6.2f} ms"
                  f"  open {v['open_ms']:6.0f} ms  peak {v['peak_rss_mib']:6.1f} MiB"
                  f"  {v['triangles']:6.0f} tris {v['draw_calls']:4.0f} draws", flush=True)
    print(f"\nmedians of {a.rounds} rounds at {a.size}, load {os.getloadavg()[0]:.1f}:")
    print("| scene | CPU per frame, median | p90 | opening | peak memory | triangles | draw calls |")
    print("|---|---|---|---|---|---|---|")
    for scene, _ in SCENES:
        m = {c: statistics.median(x[c] for x in results[scene]) for c in COUNTERS}
        lo = min(x["open_ms"] for x in results[scene])
        hi = max(x["open_ms"] for x in results[scene])
        print(f"| {scene} | {m['cpu_ms_median']:.1f} ms | {m['cpu_ms_p90']:.1f} ms |"
              f" {m['open_ms']:.0f} ms ({lo:.0f}–{hi:.0f}) | {m['peak_rss_mib']:.0f} MiB |"
              f" {m['triangles']:.0f} | {m['draw_calls']:.0f} |")


if __name__ == "__main__":
    main()

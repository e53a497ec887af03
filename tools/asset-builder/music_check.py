#!/usr/bin/env python3
"""Checks the built music against the speech: every tune loops for at least a minute,
never clips (peaks under -1 dBFS) and sits within 5 LU of the speech clips' median
integrated loudness, so moving from a spoken prompt to the music neither startles nor
loses the student.
"""

import argparse
import json
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

from lumira_assets import loudness  # noqa: E402
from lumira_assets import manifest as manifest_mod  # noqa: E402

MAX_PEAK_DB = -0.9  # the builder aims at -1 dBFS; Vorbis may overshoot a little
MAX_DISTANCE_LU = 5.0
MIN_LENGTH_S = 60.0
SPEECH_SAMPLE = 25  # clips measured for the speech median (evenly spread)


def peak_db(path):
    out = subprocess.run(["sox", str(path), "-n", "stats"], check=True, capture_output=True,
                         text=True).stderr
    return next(float(line.split()[3]) for line in out.splitlines()
                if line.startswith("Pk lev dB"))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--assets", required=True, help="the built asset folder")
    args = ap.parse_args()
    man = manifest_mod.load(args.manifest)
    catalog = json.loads((Path(args.assets) / "catalog.json").read_text())["audio"]
    speech = [e.name for e in man.entries if e.source == "speak"]
    step = max(1, len(speech) // SPEECH_SAMPLE)
    levels = [loudness.integrated(Path(args.assets) / catalog[n]["file"]) for n in speech[::step]]
    speech_level = statistics.median(levels)
    tunes = [e.name for e in man.entries if e.raw.get("soundfont")]
    failures = []
    for name in tunes:
        item = catalog[name]
        path = Path(args.assets) / item["file"]
        level, peak = loudness.integrated(path), peak_db(path)
        print(f"{name}: {item['length']:.1f} s, {level:.1f} LUFS (speech {speech_level:.1f}), "
              f"peak {peak:.1f} dBFS")
        if item["length"] < MIN_LENGTH_S:
            failures.append(f"{name}: {item['length']:.1f} s is too short to loop calmly")
        if peak > MAX_PEAK_DB:
            failures.append(f"{name}: peaks at {peak:.1f} dBFS (clips)")
        if abs(level - speech_level) > MAX_DISTANCE_LU:
            failures.append(f"{name}: {level:.1f} LUFS is more than {MAX_DISTANCE_LU} LU from "
                            f"the speech's {speech_level:.1f}")
    if not tunes:
        failures.append("no tune in the manifest")
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

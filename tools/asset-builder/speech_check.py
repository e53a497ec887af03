#!/usr/bin/env python3
"""Checks that the built speech clips still say their text.

Transcribes the speech clips of the manifest (all of them, or an evenly spread sample
when there are many) with pocketsphinx and fails when too few of the words are heard.
As a control, each transcription is also scored against another clip's text: that must
fail, or the check could not tell a right clip from a wrong one.
"""

import argparse
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, str(HERE))

from lumira_assets import manifest as manifest_mod  # noqa: E402
from lumira_assets import speech_score  # noqa: E402

MODEL_DIR = Path("/usr/share/pocketsphinx/model/en-us")


def transcribe(wav, scratch):
    """Text pocketsphinx hears in wav (resampled to the 16 kHz mono it expects)."""
    clip16 = Path(scratch) / "clip16.wav"
    subprocess.run(["sox", str(wav), "-r", "16000", "-c", "1", "-b", "16", str(clip16)],
                   check=True, capture_output=True)
    if shutil.which("pocketsphinx_continuous"):
        out = subprocess.run(["pocketsphinx_continuous", "-infile", str(clip16),
                              "-logfn", "/dev/null"],
                             check=True, capture_output=True, text=True).stdout
        return " ".join(line.strip() for line in out.splitlines() if line.strip())
    # Newer pocketsphinx: one JSON object per utterance with the text under "t".
    out = subprocess.run(["pocketsphinx", "single", str(clip16)],
                         check=True, capture_output=True, text=True).stdout
    return " ".join(json.loads(line).get("t", "") for line in out.splitlines() if line.strip())


def sample(items, limit):
    if len(items) <= limit:
        return items
    step = len(items) / limit
    return [items[int(i * step)] for i in range(limit)]


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--manifest", required=True, type=Path)
    p.add_argument("--assets", required=True, type=Path, help="the built asset folder")
    p.add_argument("--sample", type=int, default=24, help="clips to transcribe at most")
    p.add_argument("--min-clip", type=float, default=0.6,
                   help="share of a clip's words that must be heard")
    p.add_argument("--min-total", type=float, default=0.7,
                   help="share of all sampled words that must be heard")
    args = p.parse_args(argv)

    for tool, package in (("sox", "sox"), ("pocketsphinx_continuous", "pocketsphinx")):
        if shutil.which(tool) is None and (tool != "pocketsphinx_continuous"
                                           or shutil.which("pocketsphinx") is None):
            print(f"speech check: {tool} not found: install the Debian package '{package}'")
            return 1
    dictionary = MODEL_DIR / "cmudict-en-us.dict"
    if not dictionary.is_file():
        print(f"speech check: {dictionary} not found: install the Debian package "
              "'pocketsphinx-en-us'")
        return 1
    catalog_path = args.assets / "catalog.json"
    if not catalog_path.is_file():
        print(f"speech check: {catalog_path} not found: build the 'assets' target first")
        return 1
    catalog = json.loads(catalog_path.read_text(encoding="utf-8"))
    vocabulary = speech_score.load_vocabulary(dictionary)

    spoken = [e for e in manifest_mod.load(args.manifest).entries if e.source == "speak"]
    chosen = sample(spoken, args.sample)
    if not chosen:
        print("speech check: the manifest has no speech")
        return 0

    heard_texts, failures, matched, total = [], [], 0, 0
    with tempfile.TemporaryDirectory() as scratch:
        for e in chosen:
            item = catalog.get("audio", {}).get(e.name)
            if item is None:
                failures.append(f"{e.name}: not in the catalog")
                heard_texts.append([])
                continue
            heard = transcribe(args.assets / item["file"], scratch)
            ref = speech_score.reference_words(e.raw["speak"], vocabulary)
            got, n = speech_score.recognised(ref, speech_score.words(heard))
            matched, total = matched + got, total + n
            heard_texts.append(speech_score.words(heard))
            verdict = "ok" if n == 0 or got / n >= args.min_clip else "FAIL"
            print(f"{verdict:4} {e.name}: {got}/{n} words | said {e.raw['speak']!r} "
                  f"| heard {heard!r}")
            if verdict != "ok":
                failures.append(f"{e.name}: heard {got} of {n} words")

    share = matched / total if total else 1.0
    print(f"speech check: {matched}/{total} words heard ({share:.0%}), "
          f"{args.min_total:.0%} needed")
    if share < args.min_total:
        failures.append(f"only {share:.0%} of the words were heard")

    if len(chosen) >= 2:
        wrong_matched = wrong_total = 0
        for i, e in enumerate(chosen):
            other = chosen[(i + 1) % len(chosen)]
            ref = speech_score.reference_words(other.raw["speak"], vocabulary)
            got, n = speech_score.recognised(ref, heard_texts[i])
            wrong_matched, wrong_total = wrong_matched + got, wrong_total + n
        if wrong_total and wrong_matched / wrong_total >= args.min_total:
            failures.append("clips also match each other's texts: the check cannot tell "
                            "right from wrong with these sentences")

    for f in failures:
        print(f"speech check: {f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

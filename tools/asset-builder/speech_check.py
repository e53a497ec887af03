#!/usr/bin/env python3
"""Checks that the built speech clips still say their text.

Transcribes every speech clip of the manifest (course content included) with pocketsphinx,
told the words and word pairs of the app's texts (lumira_assets/speech_lm.py), and fails when the word error rate over all clips is above 10 % (substituted, missing and
extra words over the words said), or when one clip's is above --max-clip. As a control,
each transcription is also scored against another clip's text: that must fail, or the
check could not tell a right clip from a wrong one.
"""

import argparse
import concurrent.futures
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
from lumira_assets import speech_lm, speech_score  # noqa: E402

MODEL_DIR = Path("/usr/share/pocketsphinx/model/en-us")


def transcribe(wav, scratch, lm):
    """Text pocketsphinx hears in wav (resampled to the 16 kHz mono it expects)."""
    clip16 = Path(scratch) / "clip16.wav"
    subprocess.run(["sox", str(wav), "-r", "16000", "-c", "1", "-b", "16", str(clip16)],
                   check=True, capture_output=True)
    if shutil.which("pocketsphinx_continuous"):
        out = subprocess.run(["pocketsphinx_continuous", "-infile", str(clip16),
                              "-lm", str(lm), "-logfn", "/dev/null"],
                             check=True, capture_output=True, text=True).stdout
        return " ".join(line.strip() for line in out.splitlines() if line.strip())
    # Newer pocketsphinx: one JSON object per utterance with the text under "t".
    out = subprocess.run(["pocketsphinx", "-lm", str(lm), "single", str(clip16)],
                         check=True, capture_output=True, text=True).stdout
    return " ".join(json.loads(line).get("t", "") for line in out.splitlines() if line.strip())


def transcribe_batch(wavs, scratch, lm, jobs):
    """Texts pocketsphinx hears in each of wavs, in order: the clips resampled, split into
    `jobs` lists and decoded by pocketsphinx_batch, which loads its model once a list
    (one process per clip spent most of its time loading the model)."""
    folder = Path(scratch)
    ids = [f"c{i}" for i in range(len(wavs))]
    for wav, uid in zip(wavs, ids):
        subprocess.run(["sox", str(wav), "-r", "16000", "-c", "1", "-b", "16", "-t", "raw",
                        str(folder / f"{uid}.raw")], check=True, capture_output=True)
    groups = [ids[k::max(1, jobs)] for k in range(max(1, jobs))]

    def decode(k, group):
        ctl, hyp = folder / f"list{k}.ctl", folder / f"list{k}.hyp"
        ctl.write_text("".join(f"{uid}\n" for uid in group))
        subprocess.run(["pocketsphinx_batch", "-adcin", "yes", "-cepdir", str(folder),
                        "-cepext", ".raw", "-ctl", str(ctl), "-hyp", str(hyp),
                        "-hmm", str(MODEL_DIR / "en-us"),
                        "-dict", str(MODEL_DIR / "cmudict-en-us.dict"),
                        "-lm", str(lm), "-logfn", "/dev/null"],
                       check=True, capture_output=True)
        heard = {}
        for line in hyp.read_text().splitlines():
            # "the words heard (uttid score)"
            text, _, tail = line.rpartition("(")
            heard[tail.split()[0]] = text.strip()
        return heard

    heard = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(groups)) as pool:
        for part in pool.map(lambda kg: decode(*kg), enumerate(groups)):
            heard.update(part)
    return [heard.get(uid, "") for uid in ids]


def hear_all(chosen, catalog, assets, lm, jobs, hear):
    """What was heard in each chosen clip (None: not in the catalog), and whether the
    batch decoder heard them (else hear(entry, lm), a clip at a time)."""
    files = [catalog.get("audio", {}).get(e.name) for e in chosen]
    if shutil.which("pocketsphinx_batch") and (MODEL_DIR / "en-us").is_dir():
        present = [assets / f["file"] for f in files if f is not None]
        with tempfile.TemporaryDirectory() as scratch:
            texts = iter(transcribe_batch(present, scratch, lm, jobs))
        return [next(texts) if f is not None else None for f in files], True
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        return list(pool.map(lambda e: hear(e, lm), chosen)), False


def sample(items, limit):
    if len(items) <= limit:
        return items
    step = len(items) / limit
    return [items[int(i * step)] for i in range(limit)]


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--manifest", required=True, type=Path)
    p.add_argument("--assets", required=True, type=Path, help="the built asset folder")
    p.add_argument("--sample", type=int, default=0,
                   help="clips to transcribe at most (0: every clip)")
    p.add_argument("--max-total", type=float, default=0.10,
                   help="word error rate over all clips that fails the check")
    p.add_argument("--max-clip", type=float, default=0.5,
                   help="word error rate of one clip that fails the check")
    p.add_argument("--jobs", type=int, default=2)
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
    chosen = sample(spoken, args.sample) if args.sample > 0 else spoken
    if not chosen:
        print("speech check: the manifest has no speech")
        return 0

    failures, errors, total = [], 0, 0

    def hear(e, lm):
        item = catalog.get("audio", {}).get(e.name)
        if item is None:
            return None
        with tempfile.TemporaryDirectory() as scratch:
            return transcribe(args.assets / item["file"], scratch, lm)

    heard_texts = []
    # The language model is kept until every clip is judged: a clip may be heard again.
    with tempfile.TemporaryDirectory() as lm_dir:
        lm = Path(lm_dir) / "texts.arpa"
        lm.write_text(speech_lm.arpa([e.raw["speak"] for e in spoken], vocabulary,
                                     speech_score.words), encoding="utf-8")
        heard_all, batched = hear_all(chosen, catalog, args.assets, lm, args.jobs, hear)
        for e, heard in zip(chosen, heard_all):
            if heard is None:
                failures.append(f"{e.name}: not in the catalog")
                heard_texts.append([])
                continue
            tokens = speech_score.reference_tokens(e.raw["speak"], vocabulary)
            ref = [w for w in tokens if w is not None]
            wrong = speech_score.word_errors(tokens, speech_score.words(heard))
            if ref and wrong / len(ref) > args.max_clip and batched:
                # The batch decoder hears a few clips worse than the per-clip one: a clip it
                # fails is heard again on its own before it is judged.
                again = hear(e, lm)
                if again is not None:
                    wrong_again = speech_score.word_errors(tokens, speech_score.words(again))
                    if wrong_again < wrong:
                        heard, wrong = again, wrong_again
            errors, total = errors + wrong, total + len(ref)
            heard_texts.append(speech_score.words(heard))
            rate = wrong / len(ref) if ref else 0.0
            verdict = "ok" if rate <= args.max_clip else "FAIL"
            print(f"{verdict:4} {e.name}: {wrong}/{len(ref)} words wrong | said "
                  f"{e.raw['speak']!r} | heard {heard!r}")
            if verdict != "ok":
                failures.append(f"{e.name}: {rate:.0%} of its words wrong")

    rate = errors / total if total else 0.0
    print(f"speech check: {len(chosen)} clips, {errors}/{total} words wrong ({rate:.1%}), "
          f"at most {args.max_total:.0%} allowed")
    if rate > args.max_total:
        failures.append(f"{rate:.1%} of the words were heard wrong")

    if len(chosen) >= 2:
        wrong_matched = wrong_total = 0
        for i, e in enumerate(chosen):
            other = chosen[(i + 1) % len(chosen)]
            ref = speech_score.reference_words(other.raw["speak"], vocabulary)
            got, n = speech_score.recognised(ref, heard_texts[i])
            wrong_matched, wrong_total = wrong_matched + got, wrong_total + n
        if wrong_total and wrong_matched / wrong_total >= 1 - args.max_total:
            failures.append("clips also match each other's texts: the check cannot tell "
                            "right from wrong with these sentences")

    for f in failures:
        print(f"speech check: {f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

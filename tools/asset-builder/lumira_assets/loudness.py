"""Integrated loudness of a sound file, in LUFS, the way broadcast meters measure it:
K-weighted (a shelf that favours the ears' sensitive band, a high-pass below 60 Hz),
400 ms blocks overlapping by 75 %, the absolute gate at -70 LUFS and the relative gate
10 LU below the ungated mean. Used to set the music's level against the speech clips so
neither drowns the other, and by the checks that hold it there.
"""

import math
import subprocess
from array import array

RATE = 16000  # ample for a loudness estimate, and keeps pure-Python summing quick


def _weighted_samples(path, sox="sox"):
    """Mono float samples at RATE, K-weighted by sox's shelf and high-pass filters."""
    out = subprocess.run(
        [sox, str(path), "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1",
         "-r", str(RATE), "-", "highpass", "60", "treble", "4", "1500"],
        check=True, capture_output=True)
    samples = array("f")
    samples.frombytes(out.stdout[: len(out.stdout) // 4 * 4])
    return samples


def integrated(path, sox="sox"):
    """LUFS of the file; -inf for silence."""
    x = _weighted_samples(path, sox)
    block, hop = int(0.4 * RATE), int(0.1 * RATE)
    if len(x) < block:
        block = hop = max(1, len(x))
    # Mean square per 100 ms step; a 400 ms block is four of them.
    steps = [sum(v * v for v in x[i:i + hop]) / hop for i in range(0, len(x) - hop + 1, hop)]
    per = max(1, block // hop)
    blocks = [sum(steps[i:i + per]) / per for i in range(0, len(steps) - per + 1)]

    def lufs(ms):
        return -0.691 + 10 * math.log10(ms) if ms > 0 else -math.inf

    gated = [b for b in blocks if lufs(b) > -70]
    if not gated:
        return -math.inf
    relative = lufs(sum(gated) / len(gated)) - 10
    kept = [b for b in gated if lufs(b) > relative]
    return lufs(sum(kept) / len(kept))

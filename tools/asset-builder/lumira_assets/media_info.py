"""Sizes and lengths of built files, for the catalog (the app reads them without decoding)."""

import struct
import subprocess
import wave


class MediaError(Exception):
    pass


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise MediaError(f"{path}: not a PNG file")
    width, height = struct.unpack(">II", head[16:24])
    return width, height


def audio_length(path, soxi="soxi"):
    """Length in seconds: exact for WAV; other formats ask soxi."""
    if str(path).endswith(".wav"):
        try:
            with wave.open(str(path), "rb") as w:
                return w.getnframes() / float(w.getframerate())
        except (wave.Error, EOFError):
            pass  # not plain PCM; soxi knows more formats
    try:
        out = subprocess.run([soxi, "-D", str(path)], check=True, capture_output=True, text=True)
        return float(out.stdout.strip())
    except (OSError, subprocess.CalledProcessError, ValueError) as e:
        raise MediaError(f"{path}: cannot read its length: {e}") from e

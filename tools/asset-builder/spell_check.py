#!/usr/bin/env python3
"""Checks every word a student reads or hears against a real English dictionary.

Words come from the course content (assets/content/), every text of the scenes and
templates (assets/scenes/, assets/templates/), and the app's own text tables (the English
strings of game/content/ and the message texts of game/shell/dialogo.h; of a
three-language "pt|en|es" string only the English part). hunspell with Debian's en_US
dictionary judges them; names and deliberate forms go in assets/words.txt (one a line).
Exit 1 with each unknown word and where it was found.
"""

import argparse
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

from lumira_assets import course_content  # noqa: E402

DICTIONARY = Path("/usr/share/hunspell/en_US.dic")
# A C++ string literal (no raw strings in these files), joined across adjacent pieces.
PLACEHOLDER_RE = re.compile(r"\{[A-Za-z_][A-Za-z0-9_]*(?::[a-z]+)?\}")
LITERAL_RE = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def scene_texts(node, out):
    """Every "text" value of a scene or template file."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "text" and isinstance(v, str):
                out.append(PLACEHOLDER_RE.sub(" ", v))  # a template's {parameter}
            else:
                scene_texts(v, out)
    elif isinstance(node, list):
        for v in node:
            scene_texts(v, out)


def english(literal):
    parts = literal.split("|")
    return parts[1] if len(parts) == 3 else literal


def source_texts(path):
    code = path.read_text(encoding="utf-8")
    code = re.sub(r"//[^\n]*", "", code)  # comments are not shown to anyone
    out = []
    for m in LITERAL_RE.finditer(code):
        s = bytes(m.group(1), "utf-8").decode("unicode_escape", errors="ignore")
        s = s.encode("latin-1", errors="ignore").decode("utf-8", errors="ignore")
        if " " in s or s[:1].isupper():  # words and sentences, not keys or file names
            out.append(english(s))
    return out


def collect(assets, game):
    """(where, text) of everything to check."""
    found = []
    for c in course_content.load_folder(assets / "content"):
        found += [(c["_file"], t) for t in course_content.texts(c)]
    for f in sorted(list((assets / "scenes").glob("*.json")) +
                    list((assets / "templates").rglob("*.json"))):
        texts = []
        scene_texts(json.loads(f.read_text(encoding="utf-8")), texts)
        found += [(str(f), t) for t in texts]
    for f in sorted(list((game / "content").glob("*.cpp")) + [game / "shell" / "dialogo.h"]):
        found += [(str(f), t) for t in source_texts(f)]
    return found


def unknown_words(words, wordlist):
    args = ["hunspell", "-d", "en_US", "-i", "utf-8", "-l"]
    if wordlist.is_file():
        args += ["-p", str(wordlist)]
    out = subprocess.run(args, input="\n".join(words), capture_output=True, text=True,
                         check=True).stdout
    return set(out.split())


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--assets", type=Path, default=ROOT / "assets")
    p.add_argument("--game", type=Path, default=ROOT / "game")
    args = p.parse_args(argv)
    if shutil.which("hunspell") is None or not DICTIONARY.is_file():
        print("spell check: install the Debian packages 'hunspell' and 'hunspell-en-us'")
        return 1
    found = collect(args.assets, args.game)
    where = {}
    for place, t in found:
        for w in course_content.words(t):
            where.setdefault(w, set()).add(place)
    bad = sorted(unknown_words(sorted(where), args.assets / "words.txt"))
    for w in bad:
        print(f"spell check: unknown word {w!r} in {', '.join(sorted(where[w]))}")
    print(f"spell check: {len(where)} distinct words in {len(found)} texts, {len(bad)} unknown")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

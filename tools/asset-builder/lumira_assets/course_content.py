"""Course content: one small file per exercise scene under assets/content/, one row per turn.

A content file is what a teacher reviews:

    {"scene": "Game14", "controller": "Game8", "layout": "gap", "spoken": "audio",
     "course": {"lesson": 4, "task": 2},            # or "practice": {"picture": ...}
     "theme": "...", "instruction": "...",
     "turns": [{"picture": "ex-hotel", "sentence": "The hotel is ___ the bank.",
                "right": "opposite", "wrong": ["between", "along"]}, ...]}

Layouts (the scene shape of a controller family, filled by make_exercises.py):
- "gap": a picture, a sentence with one gap "___", three word answers. With "spoken"
  ("audio" or "a1") the complete sentence is spoken after a right answer; with "drag" the
  words can also be dragged into the gap.
- "listen": a spoken prompt ("say"), a question on screen, three picture answers with a
  caption; an optional "sentence" is shown after a right answer.

Spoken lines are synthesized by the asset builder (manifest "content" folder); their clip
names are "<scene>-exN" (the complete sentence) and "<scene>-exN-prompt" (the prompt);
the matching board ("match") speaks each of its sentences as "<scene>-exN".
"""

import json
import re
from pathlib import Path

GAP = "___"
# The drag games' layouts (drag_scenes.py) are gap sentences too; the boards and the
# balloon have turn shapes of their own, checked there.
GAP_LAYOUTS = ("gap", "target", "holes", "drag-answer")
OWN_LAYOUTS = ("blanks", "panels", "speech-balloon", "match")
LAYOUTS = GAP_LAYOUTS + ("listen",) + OWN_LAYOUTS
WORD_RE = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")


class ContentError(Exception):
    pass


def load_folder(folder):
    """Every content file of a folder, sorted by file name."""
    out = []
    for path in sorted(Path(folder).glob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as e:
            raise ContentError(f"{path}: not valid JSON: {e}") from e
        data["_file"] = str(path)
        out.append(data)
    return out


def family(content):
    """The module that owns content's layout when it is none of LAYOUTS, else None."""
    from lumira_assets import (  # noqa: PLC0415 (theirs only)
        boards, content_lists, fall_content, puzzle_games)
    for module in (fall_content, puzzle_games, content_lists, boards):
        if content.get("layout") in module.LAYOUTS:
            return module
    return None


def complete_sentence(turn):
    return turn["sentence"].replace(GAP, turn["right"])


def clip_name(content, n, role=""):
    return f"{content['scene']}-ex{n}" + (f"-{role}" if role else "")


def spoken_lines(content):
    """(clip name, text) of every line the scene speaks."""
    if family(content):
        return family(content).spoken_lines(content)
    lines = []
    for n, turn in enumerate(content.get("turns", []), start=1):
        if content.get("layout") in GAP_LAYOUTS and content.get("spoken"):
            lines.append((clip_name(content, n), complete_sentence(turn)))
        if content.get("layout") == "listen":
            lines.append((clip_name(content, n, "prompt"), turn["say"]))
        if content.get("layout") == "match":  # each sentence has its sound button
            lines.append((clip_name(content, n), turn["sentence"]))
    return lines


def answers(turn):
    """The turn's answers as (text, picture or None, right?)."""
    def one(a, right):
        return (a["caption"], a["picture"], right) if isinstance(a, dict) else (a, None, right)
    return [one(turn["right"], True)] + [one(w, False) for w in turn["wrong"]]


def texts(content):
    """Every text a student reads or hears, for the spell check."""
    if family(content):
        return family(content).texts(content)
    out = [content.get("theme", ""), content.get("instruction", ""), content.get("question", "")]
    if content.get("layout") in OWN_LAYOUTS:
        from lumira_assets import drag_scenes  # noqa: PLC0415
        return [t for t in out if t] + drag_scenes.texts(content)
    for turn in content.get("turns", []):
        out += [turn.get("sentence", ""), turn.get("say", "")]
        out += [a[0] for a in answers(turn)]
    return [t.replace(GAP, " ") for t in out if t]


def words(text):
    """The words of text; numbers and what is glued to them ("44th", "3D") are not words."""
    return WORD_RE.findall(re.sub(r"\w*\d\w*", " ", text))


def problems(content):
    """What breaks the course standard in a content file (empty when it is sound)."""
    where = content.get("_file", content.get("scene", "content"))
    out = []
    # The puzzle games hold their content under keys of their own, not "turns".
    from lumira_assets import puzzle_games  # noqa: PLC0415
    own = content.get("layout") in puzzle_games.LAYOUTS
    for key in ("scene", "controller", "layout", "theme", "instruction") + (() if own else
                                                                             ("turns",)):
        if key not in content:
            out.append(f"{where}: no '{key}'")
    if out:
        return out
    if content["layout"] not in LAYOUTS and not family(content):
        out.append(f"{where}: layout must be one of {', '.join(LAYOUTS)}")
    if ("course" in content) == ("practice" in content):
        out.append(f"{where}: needs exactly one of 'course' or 'practice'")
    if family(content):
        return out + family(content).problems(content)
    if content["layout"] in OWN_LAYOUTS:
        from lumira_assets import drag_scenes  # noqa: PLC0415
        return out + drag_scenes.problems(content)
    for n, turn in enumerate(content["turns"], start=1):
        at = f"{where}: turn {n}"
        try:
            ans = answers(turn)
        except (KeyError, TypeError):
            out.append(f"{at}: needs 'right' and 'wrong'")
            continue
        if len(turn["wrong"]) != 2:
            out.append(f"{at}: needs two wrong answers")
        texts_ = [a[0].lower() for a in ans]
        if len(set(texts_)) != len(texts_):
            out.append(f"{at}: an answer is listed twice")
        if content["layout"] in GAP_LAYOUTS:
            s = turn.get("sentence", "")
            if s.count(GAP) != 1:
                out.append(f"{at}: the sentence needs exactly one gap {GAP!r}")
            if not 5 <= len(words(s.replace(GAP, "x"))) <= 14:
                out.append(f"{at}: a sentence has 5 to 14 words")
            if any(a[1] for a in ans):
                out.append(f"{at}: gap answers are words")
            before = s.split(GAP)[0].split()
            article = before[-1].lower() if before else ""
            vowels = {a[0][:1].lower() in "aeiou" for a in ans}
            if article in ("a", "an") and len(vowels) > 1:
                out.append(f"{at}: '{article}' before the gap fits only some answers")
        else:
            if not turn.get("say"):
                out.append(f"{at}: a listening turn needs 'say'")
            if not all(a[1] for a in ans):
                out.append(f"{at}: listening answers are pictures with a caption")
    for name, line in spoken_lines(content):
        if len(words(line)) > 12:
            out.append(f"{where}: {name}: a spoken line has at most 12 words: {line!r}")
    return out

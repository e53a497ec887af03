"""The content-list and picture-game layouts of the course content (see course_content.py).

- "board": one record per turn and a row of answer buttons relabelled for it.
  Spoken boards (Game3_1_Principal, Game8_1_Principal): "say" is the spoken question,
  "right" and two "wrong" answers are texts; Game3_1_Principal's turns add a "picture".
  Written boards (Game9_2_Principal): "question" (with one gap "___") is shown, with a
  "picture" and one "wrong" answer.
- "sentence" (Game9_1_Principal): "sentence" is heard and built word by word.
- "pictures": picture answers ("right", "wrong" as {"picture", "caption"}).
  Game9Lum1: one row of pictures for the whole game, one per turn ("right" only), the
  turn's spoken "say" names its picture. Game1Lum1: a written "sentence" and three
  pictures per turn.

Clip names: "<scene>-exN-prompt" (a question or statement heard at the turn's start) and
"<scene>-exN" (the sentence of a "sentence" turn, heard at its start and once built).
"""

import re

from lumira_assets import course_content as cc

LAYOUTS = ("board", "sentence", "pictures")
SPOKEN_BOARDS = ("Game3_1_Principal", "Game8_1_Principal")
TURNS = {"Game3_1_Principal": 8, "Game8_1_Principal": 8, "Game9_2_Principal": 9,
         "Game9_1_Principal": 8, "Game9Lum1": 6, "Game1Lum1": 8}
GAP = "___"
SENTENCE_WORD_RE = re.compile(r"[^\s]+")


def clip_name(content, n, role=""):
    return f"{content['scene']}-ex{n}" + (f"-{role}" if role else "")


def sentence_words(sentence):
    """The pieces of a sentence to build: its words, the final full stop left off."""
    return SENTENCE_WORD_RE.findall(sentence.rstrip(".!?"))


def spoken_lines(content):
    out = []
    for n, turn in enumerate(content.get("turns", []), start=1):
        if content["layout"] == "sentence":
            out.append((clip_name(content, n), turn["sentence"]))
        elif turn.get("say"):
            out.append((clip_name(content, n, "prompt"), turn["say"]))
    return out


def answers(turn):
    def one(a, right):
        return (a["caption"], a["picture"], right) if isinstance(a, dict) else (a, None, right)
    return [one(turn["right"], True)] + [one(w, False) for w in turn.get("wrong", [])]


def texts(content):
    """Every text a student reads or hears, for the spell check."""
    out = [content.get("theme", ""), content.get("instruction", ""), content.get("question", "")]
    for turn in content.get("turns", []):
        out += [turn.get("say", ""), turn.get("sentence", ""),
                turn.get("question", "").replace(GAP, " ")]
        out += [a[0] for a in answers(turn)] if "right" in turn else []
    return [t for t in out if t]


def _board_problems(content, at, turn, words):
    spoken = content["controller"] in SPOKEN_BOARDS
    wrong = 2 if spoken else 1
    if len(turn.get("wrong", [])) != wrong:
        yield f"{at}: needs {wrong} wrong answer{'s' if wrong > 1 else ''}"
    if spoken and not turn.get("say"):
        yield f"{at}: a spoken board's turn needs 'say'"
    if not spoken:
        q = turn.get("question", "")
        if q.count(GAP) != 1:
            yield f"{at}: the question needs exactly one gap {GAP!r}"
        if not 5 <= len(words(q.replace(GAP, "x"))) <= 14:
            yield f"{at}: a sentence has 5 to 14 words"
    needs_picture = content["controller"] != "Game8_1_Principal"
    if needs_picture != bool(turn.get("picture")):
        yield f"{at}: {'needs' if needs_picture else 'has no'} 'picture'"


def _pictures_problems(content, at, turn, words):
    if content["controller"] == "Game9Lum1":
        if turn.get("wrong"):
            yield f"{at}: the pictures of every turn are the other turns' answers: no 'wrong'"
        if not turn.get("say"):
            yield f"{at}: needs 'say'"
    else:
        if len(turn.get("wrong", [])) != 2:
            yield f"{at}: needs two wrong answers"
        if not 5 <= len(words(turn.get("sentence", ""))) <= 14:
            yield f"{at}: a sentence has 5 to 14 words"
    if not all(a[1] for a in answers(turn)):
        yield f"{at}: picture answers are pictures with a caption"


def problems(content):
    """What breaks the course standard in a content file of these layouts."""
    where = content.get("_file", content.get("scene", "content"))
    words = cc.words
    out = [f"{where}: {name}: a spoken line has at most 12 words: {line!r}"
           for name, line in spoken_lines(content) if len(words(line)) > 12]
    controller = content["controller"]
    if controller not in TURNS:
        return out + [f"{where}: layout {content['layout']} has no controller {controller}"]
    turns = content["turns"]
    if len(turns) < TURNS[controller]:
        out.append(f"{where}: {controller} plays {TURNS[controller]} turns, "
                   f"the file has {len(turns)}")
    for n, turn in enumerate(turns, start=1):
        at = f"{where}: turn {n}"
        if content["layout"] == "sentence":
            pieces = sentence_words(turn.get("sentence", ""))
            if not 5 <= len(pieces) <= 9:
                out.append(f"{at}: a sentence to build has 5 to 9 words")
            continue
        if "right" not in turn:
            out.append(f"{at}: needs 'right'")
            continue
        ans = [a[0].lower() for a in answers(turn)]
        if len(set(ans)) != len(ans):
            out.append(f"{at}: an answer is listed twice")
        check = _board_problems if content["layout"] == "board" else _pictures_problems
        out += list(check(content, at, turn, words))
    if controller == "Game9Lum1":
        pics = [t["right"]["picture"] for t in turns if isinstance(t.get("right"), dict)]
        if len(set(pics)) != len(pics):
            out.append(f"{where}: every turn needs its own picture")
    return out


def scene(content, kit):
    """The scene of a content file of these layouts; kit is make_exercises (its pieces)."""
    import make_content_lists  # noqa: PLC0415 (next to make_exercises, which it builds on)
    return make_content_lists.scene(content, kit)

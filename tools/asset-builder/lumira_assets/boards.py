"""The ten-question boards: their content rules and their scenes.

Layouts (see course_content.py for the file shape; one row per question, ten rows):
- "picture-board" (Game13): {"picture", "right", "wrong", "say"}: a picture, two written
  answers; "say" is spoken after a right answer.
- "true-false" (Game14): {"sentence", "true": bool}: a statement typed on the screen, True
  and False buttons; spoken after a right answer. The order of the rows is the order of the
  controller's answer key (which of the two buttons is right for each statement).
- "listen-board" (Game17): {"question", "right", "wrong": [two]}: everything is spoken;
  the right answer is wired as answer 1 and the places are shuffled at run time.
- "word-order" (Game15): {"sentence"}: its words, as buttons, are clicked in order; the
  sentence is spoken after a right check.
- "unscramble" (Game19): {"sentence" with one gap "___", "word"}: the word's letters are
  tiles to put in order; the complete sentence is spoken once it is solved.

Clip names: "<scene>-exN" (the row's sentence), and for "listen-board" "<scene>-exN-q" (the
question) and "<scene>-exN-aK" (answer K, 1 the right one).
"""

import re

LAYOUTS = ("picture-board", "true-false", "listen-board", "word-order", "unscramble")
GAP = "___"
ROWS = 10
# The right button (0 True, 1 False) of each statement of a true-false board, by row.
TRUE_FALSE_KEY = [0, 1, 0, 0, 1, 0, 0, 1, 0, 0]
SKY = "#EAF5FC"
GREEN = "#23864E"
WORD_RE = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")


def _words(text):
    return WORD_RE.findall(re.sub(r"\w*\d\w*", " ", text))


def clip(content, n, role=""):
    return f"{content['scene']}-ex{n}" + (f"-{role}" if role else "")


def complete(row):
    return row["sentence"].replace(GAP, row["word"])


def sentence_words(sentence):
    """The buttons of a word-order row: its words without punctuation, the first in lower
    case (unless it is "I"), so neither case nor a full stop tells where a word goes."""
    words = [w.strip(".,!?;:") for w in sentence.split()]
    words = [w for w in words if w]
    if words and words[0] != "I":
        words[0] = words[0][:1].lower() + words[0][1:]
    return words


# --- content rules ---

def problems(content):
    where = content.get("_file", content.get("scene", "content"))
    out = []
    rows = content["turns"]
    layout = content["layout"]
    if len(rows) != ROWS:
        out.append(f"{where}: a board has {ROWS} rows, not {len(rows)}")
    for n, row in enumerate(rows, start=1):
        at = f"{where}: turn {n}"
        try:
            out += _row_problems(layout, row, n, at)
        except (KeyError, TypeError, AttributeError):
            out.append(f"{at}: missing or malformed fields for layout {layout!r}")
    for name, line in spoken_lines(content):
        if len(_words(line)) > 12:
            out.append(f"{where}: {name}: a spoken line has at most 12 words: {line!r}")
    return out


def _sentence_length(at, s):
    return [] if 5 <= len(_words(s.replace(GAP, "x"))) <= 14 else [
        f"{at}: a sentence has 5 to 14 words"]


def _row_problems(layout, row, n, at):
    out = []
    if layout == "picture-board":
        if not (row["picture"] and row["say"]) or row["right"].lower() == row["wrong"].lower():
            out.append(f"{at}: needs a picture, two different answers and 'say'")
        out += _sentence_length(at, row["say"])
    elif layout == "true-false":
        out += _sentence_length(at, row["sentence"])
        if n <= ROWS and (0 if row["true"] else 1) != TRUE_FALSE_KEY[n - 1]:
            want = "true" if TRUE_FALSE_KEY[n - 1] == 0 else "false"
            out.append(f"{at}: the answer key wants a {want} statement here")
    elif layout == "listen-board":
        answers = [row["right"]] + list(row["wrong"])
        if len(row["wrong"]) != 2 or len({a.lower() for a in answers}) != 3:
            out.append(f"{at}: needs a right and two different wrong answers")
        if not row["question"].endswith("?"):
            out.append(f"{at}: the question ends with '?'")
    elif layout == "word-order":
        out += _sentence_length(at, row["sentence"])
        if len(sentence_words(row["sentence"])) > 9:
            out.append(f"{at}: a word-order sentence has at most 9 words")
    elif layout == "unscramble":
        s, w = row["sentence"], row["word"]
        if s.count(GAP) != 1:
            out.append(f"{at}: the sentence needs exactly one gap {GAP!r}")
        out += _sentence_length(at, s)
        if not (4 <= len(w) <= 8 and w.isalpha() and w.islower()):
            out.append(f"{at}: the word has 4 to 8 lower-case letters")
    return out


def spoken_lines(content):
    lines = []
    for n, row in enumerate(content.get("turns", []), start=1):
        layout = content.get("layout")
        if layout == "picture-board":
            lines.append((clip(content, n), row["say"]))
        elif layout in ("true-false", "word-order"):
            lines.append((clip(content, n), row["sentence"]))
        elif layout == "unscramble":
            lines.append((clip(content, n), complete(row)))
        elif layout == "listen-board":
            lines.append((clip(content, n, "q"), row["question"]))
            for k, a in enumerate([row["right"]] + list(row["wrong"]), start=1):
                lines.append((clip(content, n, f"a{k}"), a))
    return lines


def texts(content):
    out = [content.get(k, "") for k in ("theme", "instruction", "question")]
    for row in content.get("turns", []):
        wrong = row.get("wrong", [])
        out += [row.get(k, "") for k in ("sentence", "say", "question", "right", "word")]
        out += wrong if isinstance(wrong, list) else [wrong]
    return [t.replace(GAP, " ") for t in out if isinstance(t, str) and t]


# --- scene pieces ---

def rect(pos, size, anchor=None, pivot=None):
    r = {"anchoredPosition": pos, "sizeDelta": size}
    if anchor:
        r.update({"anchorMin": anchor, "anchorMax": anchor})
    if pivot:
        r["pivot"] = pivot
    return r


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def label(name, pos, size, value, style="heading", align="middle-center", **extra):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Text", "style": style, "text": value,
                            "alignment": align, "wrap": True, **extra}]}


def picture(name, pos, size, sprite):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Image", "sprite": sprite, "preserveAspect": True,
                            "raycastTarget": False}]}


def card(name, pos, size):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Panel", "style": "card", "raycastTarget": False}]}


def holder(name, pos, children, anchor=None, size=(0, 0)):
    return {"name": name, "rect": rect(pos, list(size), anchor), "children": children}


def click(target, component, method, **arg):
    return {"component": "Button", "fields": {"onClick": [
        {"target": target, "component": component, "method": method, **arg}]}}


def button(name, pos, size, text, binding, template="Ui/SecondaryButton", font=30,
           extra=None, children=None):
    node = {"template": template, "name": name, "rect": rect(pos, size),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": text, "fontSize": font, "wrap": True}},
                          binding] + (extra or [])}
    if children:
        node["children"] = children
    return node


def base_scene(content, controller_name, controller, canvas):
    """The shared frame: the controller with its sound player, the sky, the board's
    objects, the (clear) input blocker over them and the exercise bar over that, so the
    student can read the instruction or quit at any time."""
    return {
        "name": content["scene"],
        "objects": [
            {"name": controller_name, "components": [
                controller, {"type": "AudioSource", "playOnAwake": False}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Fundo", "rect": full(),
                 "components": [{"type": "Panel", "color": SKY, "radius": 0,
                                 "raycastTarget": False}]},
                *canvas,
                {"template": "Ui/Blocker", "name": "telaBloqueio", "active": False,
                 "overrides": [{"component": "Panel", "fields": {"color": "#FFFFFF00"}}]},
                {"template": "BarraFixa",
                 "overrides": [{"path": "Tema", "component": "Text",
                                "fields": {"text": content["theme"]}}]},
            ]},
        ],
    }


def _shared(controller):
    return {"type": controller, "telaBloqueio": "Canvas/telaBloqueio",
            "sons": ["acerto", "erro"]}


# --- the five scenes ---

def picture_board(content):
    """Game13: the picture on a card at the left, two answers that slide in at the right."""
    rows = content["turns"]
    ctl = {**_shared("Game13"),
           "bts": ["Canvas/Respostas/Resposta0", "Canvas/Respostas/Resposta1"],
           "imagem": "Canvas/Figura",
           "questoes": [{"respostas": [r["right"], r["wrong"]], "imagem": r["picture"],
                         "som": clip(content, n)} for n, r in enumerate(rows, start=1)]}
    answers = [button(f"Resposta{i}", [0, y], [360, 110], "", click(
        "Controle", "Game13", "ChamaCheck", int=i), font=40) for i, y in ((0, 80), (1, -80))]
    canvas = [
        card("Cartao", [-230, -40], [500, 520]),
        label("Pergunta", [-230, 170], [460, 60], "What is it?", "heading"),
        picture("Figura", [-230, -70], [320, 320], rows[0]["picture"]),
        holder("Respostas", [300, -40], answers),
    ]
    return base_scene(content, "Controle", ctl, canvas)


def true_false(content):
    """Game14: the statement typed on a card, True and False coming up from below."""
    rows = content["turns"]
    ctl = {**_shared("Game14"), "frases": [r["sentence"] for r in rows],
           "Audios": [clip(content, n) for n in range(1, len(rows) + 1)],
           "texto": "Canvas/Cartao/Frase",
           "bts": ["Canvas/Botoes/BtnTrue", "Canvas/Botoes/BtnFalse"],
           "certas": [0 if r["true"] else 1 for r in rows]}
    buttons = [
        button("BtnTrue", [-190, 200], [320, 100], "True ✓", click(
            "Controle", "Game14", "ChamaCheck", int=0), template="Ui/Button", font=36,
            extra=[{"component": "Panel", "fields": {"style": "success"}}]),
        button("BtnFalse", [190, 200], [320, 100], "False ✗", click(
            "Controle", "Game14", "ChamaCheck", int=1), template="Ui/Button", font=36,
            extra=[{"component": "Panel", "fields": {"style": "error"}}]),
    ]
    canvas = [
        {**card("Cartao", [0, 90], [1000, 300]), "children": [
            label("Pergunta", [0, 105], [920, 50], content["question"], "caption"),
            label("Frase", [0, -10], [920, 200], "", "title"),
        ]},
        {"name": "Botoes", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
         "children": buttons},
    ]
    return base_scene(content, "Controle", ctl, canvas)


def listen_board(content):
    """Game17: the question-mark control and three answer rows (listen, choose ✓) whose
    places change every question; answer 1 is the right one."""
    rows = content["turns"]
    ctl = {**_shared("Game17"),
           "questoes": [{"audios": [clip(content, n, "q")] + [
               clip(content, n, f"a{k}") for k in (1, 2, 3)]}
               for n in range(1, len(rows) + 1)],
           "bts": [f"Canvas/Respostas/Resposta{k}" for k in (1, 2, 3)],
           "interrogacao": "Canvas/Pergunta/BtnPergunta"}
    slots = [(1, 120), (2, -20), (3, -160)]
    letters = [label(f"Letra{k}", [-320, y], [80, 100], "ABC"[k - 1], "title")
               for k, y in slots]
    answer_rows = []
    for k, y in slots:
        answer_rows.append({"name": f"Resposta{k}", "rect": rect([30, y], [560, 120]),
                            "components": [{"type": "Panel", "style": "card",
                                            "raycastTarget": False}],
                            "children": [
            button("Ouve", [-110, 0], [290, 84], "Listen", click(
                "Controle", "Game17", "ChamaTocaSom", int=k), font=30,
                extra=[{"path": "Label", "component": "RectTransform",
                        "fields": {"anchoredPosition": [30, 0]}}],
                children=[picture("Icone", [-105, 0], [44, 44], "som-ligado")]),
            button("Escolhe", [170, 0], [170, 84], "✓", click(
                "Controle", "Game17", "ChamaCheck", int=k), template="Ui/Button",
                font=44, extra=[{"component": "Panel", "fields": {"style": "success"}}]),
        ]})
    canvas = [
        holder("Pergunta", [-330, -40], [
            card("Cartao", [0, 0], [330, 470]),
            label("Titulo", [0, 170], [300, 90], "Listen to the question", "heading"),
            {"template": "Ui/SecondaryButton", "name": "BtnPergunta",
             "rect": rect([0, -20], [220, 220]),
             "overrides": [{"path": "Label", "component": "Text",
                            "fields": {"text": "", "fontSize": 20}},
                           click("Controle", "Game17", "ChamaTocaSom", int=0)],
             "children": [picture("Figura", [0, 0], [170, 170], "ajuda")]},
            label("Dica", [0, -180], [300, 60], "then choose the answer", "caption"),
        ]),
        holder("Letras", [200, -40], letters),
        holder("Respostas", [200, -40], answer_rows),
    ]
    return base_scene(content, "Controle", ctl, canvas)


WORD_CELL = [158, 64]  # six to a row, room for a long word like "Saturdays"


def word_order(content):
    """Game15: the sentence line on a card, the word grid below, the four controls."""
    rows = content["turns"]
    ctl = {**_shared("Game15"),
           "bts": [f"Canvas/Controles/{n}" for n in ("BtnCheck", "BtnUndo", "BtnClear",
                                                     "BtnNext")],
           "palavra": "Boards/Palavra",
           "content": "Canvas/Palavras/content", "contentOculto": "Canvas/Linha/contentOculto",
           "questoes": [{"palavras": sentence_words(r["sentence"]), "som": clip(content, n)}
                        for n, r in enumerate(rows, start=1)]}
    grid = {"type": "GridLayoutGroup", "cellSize": WORD_CELL, "spacing": [12, 12],
            "constraint": "fixedColumnCount", "constraintCount": 6}
    line = {"name": "Linha", "rect": rect([0, 150], [1060, 220]),
            "components": [{"type": "Panel", "style": "card", "raycastTarget": False}],
            "children": [
                label("Dica", [0, 85], [1000, 40], content["question"], "caption"),
                {"name": "contentOculto", "rect": rect([0, -20], [1008, 140]),
                 "components": [{**grid, "padding": [0, 0, 0, 0],
                                 "childAlignment": "top-left"}]},
            ]}
    words = {"name": "Palavras", "rect": rect([0, -80], [0, 0]), "children": [
        {"name": "content", "rect": rect([0, 0], [1008, 140]),
         "components": [{**grid, "childAlignment": "middle-center"}]}]}
    controls = []
    specs = [("BtnUndo", "Undo", "Undo", "Ui/SecondaryButton", None, -375),
             ("BtnClear", "Clear", "Clear", "Ui/SecondaryButton", None, -125),
             ("BtnNext", "Skip", "Next", "Ui/SecondaryButton", None, 125),
             ("BtnCheck", "Check", "ChecaFrase", "Ui/Button", "success", 375)]
    for name, text, method, template, style, x in specs:
        extra = [{"component": "Panel", "fields": {"style": style}}] if style else []
        if name != "BtnNext":
            extra.append({"component": "Button", "fields": {"interactable": False}})
        controls.append(button(name, [x, 0], [230, 84], text, click(
            "script", "Game15", method), template=template, font=30, extra=extra))
    # The controls stand clear of the right/wrong mark at the foot of the screen.
    canvas = [line, words, holder("Controles", [0, -240], controls)]
    return base_scene(content, "script", ctl, canvas)


TILE = 96


def unscramble_panel(n, row):
    letters = list(row["word"])
    step = TILE + 14
    first = -step * (len(letters) - 1) / 2
    tiles = [{"template": "Ui/SecondaryButton", "name": str(i),
              "rect": rect([first + i * step, 0], [TILE, TILE]),
              "overrides": [{"path": "Label", "component": "Text",
                             "fields": {"text": ch, "fontSize": 52}}]}
             for i, ch in enumerate(letters)]
    return {"name": f"ex{n}", "rect": rect([-1300, 0], [1000, 380]),
            "components": [{"type": "Panel", "style": "card", "raycastTarget": False}],
            "children": [
                label("Frase", [0, 100], [920, 120], row["sentence"].replace(GAP, "_____"),
                      "heading", fontSize=38),
                {"name": "Letras", "rect": rect([0, -60], [920, TILE]), "children": tiles},
            ]}


def unscramble(content):
    """Game19: one panel per word (waiting off screen), the clock with its bar."""
    rows = content["turns"]
    ctl = {**_shared("Game19"),
           "questoes": [{"content": f"Canvas/Paineis/ex{n}",
                         "contentInterno": f"Canvas/Paineis/ex{n}/Letras",
                         "palavra": r["word"], "som": clip(content, n)}
                        for n, r in enumerate(rows, start=1)],
           "relogio": "Canvas/Relogio/Tempo", "barraTempo": "Canvas/Relogio/Tempo/Barra",
           # The clock stops clear of the right/wrong mark at the foot of the screen.
           "xPainel": 0, "yRelogio": -145}
    clock = {"name": "Tempo", "rect": rect([0, -600], [1000, 90]),
             "components": [{"type": "Panel", "style": "card", "raycastTarget": False}],
             "children": [
                 label("Segundos", [395, 0], [90, 70], "30", "title", align="middle-right"),
                 picture("Icone", [-445, 0], [60, 60], "relogio"),
                 {"name": "Fundo", "rect": rect([-20, 0], [700, 26]),
                  "components": [{"type": "Panel", "color": "#D9DFE8", "radius": 13,
                                  "shadow": 0, "raycastTarget": False}]},
                 {"name": "Barra", "rect": rect([-20, 0], [700, 26]),
                  "components": [{"type": "Image", "color": "#3E9FE0",
                                  "fillMethod": "horizontal", "fillAmount": 1,
                                  "raycastTarget": False}]},
                 label("Unidade", [455, -10], [30, 40], "s", "caption"),
             ]}
    canvas = [
        holder("Paineis", [0, 20], [unscramble_panel(n, r) for n, r in
                                     enumerate(rows, start=1)]),
        holder("Relogio", [0, -100], [clock]),
    ]
    return base_scene(content, "Controle", ctl, canvas)


SCENES = {"picture-board": picture_board, "true-false": true_false,
          "listen-board": listen_board, "word-order": word_order, "unscramble": unscramble}


def scene(content, kit=None):
    """The board's scene (kit, make_exercises' own helpers, is not needed here)."""
    del kit
    return SCENES[content["layout"]](content)

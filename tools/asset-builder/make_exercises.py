#!/usr/bin/env python3
"""Writes the exercise scenes and the practice room from the course content.

Each file of assets/content/ (one row per turn, see lumira_assets/course_content.py) is
filled into the layout of its controller family and written as assets/scenes/<scene>.json;
the practice room (assets/scenes/PracticeRoom.json) lists every practice scene of the
course plan. The scenes are committed so scene-lint and reviews see them; the test suite
runs this with --check, which fails when a content file breaks the course standard or a
scene is not what its content makes (run it without --check after editing content).

    python3 tools/asset-builder/make_exercises.py           # write the scenes
    python3 tools/asset-builder/make_exercises.py --check   # what the tests run
"""

import argparse
import json
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(HERE))

from lumira_assets import course_content as cc  # noqa: E402
from lumira_assets import drag_scenes  # noqa: E402

# The practice room's entries, in the course plan's order: scene, theme, picture.
PRACTICE = [
    ("Practice_Jobs", "Jobs", "pratica-jobs"),
    ("Practice_Routines", "Daily routines", "pratica-routines"),
    ("Practice_Clothes", "Clothes and colours", "ex-t-shirt"),
    ("Practice_Feelings", "Feelings", "ex-happy"),
    ("Practice_Family", "Family", "ex-family"),
    ("Practice_Home", "Rooms and furniture", "ex-sofa"),
    ("Practice_School", "School things", "ex-bag"),
    ("Practice_Bomb", "Beat the clock: if sentences", "pratica-bomb"),
    ("Practice_Memory", "Fruit memory cards", "pratica-memory"),
    ("Practice_Weather", "Weather", "pratica-weather"),
    ("Practice_Catch", "Words that go with game", "pratica-catch"),
    ("Practice_Wishes", "I wish clouds", "nuvem"),
    ("Practice_Injuries", "Injuries", "ex-plaster"),
    ("Practice_Listening", "Listen: two sentences", "pratica-listening"),
    ("Practice_Opposites", "Opposites", "pratica-opposites"),
    ("Practice_Plurals", "Plurals", "ex-socks"),
    ("Practice_Transport", "Transport", "pratica-transport"),
    ("Jogo_Forca", "Hangman: phrasal verbs", "pratica-hangman"),
    ("Game15", "Sports: the ball in the hole", "ex-ball"),
]

GAP_SHOWN = "_____"
SKY = "#EAF5FC"


def rect(pos, size, anchor=None, **extra):
    r = {"anchoredPosition": pos, "sizeDelta": size, **extra}
    if anchor:
        r.update({"anchorMin": anchor, "anchorMax": anchor})
    return r


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, pos, size, value, style="body", align="middle-center", active=True, **extra):
    node = {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Text", "style": style, "text": value,
                            "alignment": align, "wrap": True, **extra}]}
    if not active:
        node["active"] = False
    return node


def picture(name, pos, size, sprite):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Image", "sprite": sprite, "preserveAspect": True,
                            "raycastTarget": False}]}


def clip_holder(name, clip):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip,
                                          "playOnAwake": False}]}


def on_click(target, component, method, **arg):
    return {"component": "Button", "fields": {"onClick": [
        {"target": target, "component": component, "method": method, **arg}]}}


def answer_word(name, pos, word, verdict, controller, draggable):
    node = {"template": "Ui/SecondaryButton", "name": name, "tag": "randomizar",
            "rect": rect(pos, [300, 84]),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": word, "fontSize": 32}},
                          on_click("Controle", controller, "testaAcerto", string=verdict)]}
    if draggable:
        # Drag scheme A: the piece's trigger area is judged when it leaves the gap's.
        node["components"] = [{"type": "Game12Drag", "scriptPrincipal": "Controle"},
                              {"type": "BoxShape2D", "trigger": True, "size": [300, 84]}]
    return node


def answer_picture(name, pos, sprite, caption, verdict, controller):
    return {"template": "Ui/SecondaryButton", "name": name, "tag": "randomizar",
            "rect": rect(pos, [300, 300]),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": caption, "fontSize": 26, "wrap": True}},
                          {"path": "Label", "component": "RectTransform",
                           "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                      "pivot": [0.5, 0], "anchoredPosition": [0, 14],
                                      "sizeDelta": [-24, 70]}},
                          on_click("Controle", controller, "testaAcerto", string=verdict)],
            "children": [picture("Figura", [0, 40], [190, 190], sprite)]}


def verdicts(turn):
    """(text, picture, verdict) of the turn's answers: "acerto" for the right one."""
    out, wrong = [], 0
    for text_, pic, right in cc.answers(turn):
        if right:
            out.append((text_, pic, "acerto"))
        else:
            wrong += 1
            out.append((text_, pic, f"erro{wrong}"))
    return out


SLOTS = [-340, 0, 340]


def gap_sentence(turn, pos, size, font):
    """The sentence filled in ("completa", green) and over it the sentence with its gap
    ("sentenca", on the card's colour): hiding "sentenca" after a right answer shows the
    filled-in sentence (ListaDeExercicios::aoAcertar)."""
    shown = turn["sentence"].replace(cc.GAP, GAP_SHOWN)
    gapped = {"name": "sentenca", "rect": rect(pos, size),
              "components": [{"type": "Panel", "color": "#FFFBF3", "radius": 0, "shadow": 0,
                              "raycastTarget": False}],
              "children": [text("Texto", [0, 0], size, shown, "heading", fontSize=font)]}
    complete = text("completa", pos, size, cc.complete_sentence(turn), "heading",
                    fontSize=font, color="#23864E")
    return complete, gapped


def gap_turn(content, n, turn):
    """A picture, the sentence with its gap and three words (layout "gap")."""
    controller = content["controller"]
    drag = bool(content.get("drag"))
    sentence_box = {"name": "Frase", "rect": rect([170, 90], [720, 200]), "children": []}
    complete, gapped = gap_sentence(turn, [0, 0], [720, 200], 40)
    if drag:
        # The whole sentence is the gap the right word is dropped into: named like that
        # word and tagged "colidido"; its label shows the sentence filled in.
        sentence_box.update({"name": turn["right"], "tag": "colidido",
                             "components": [{"type": "Panel", "color": "#FFFFFF00",
                                             "radius": 16, "shadow": 0},
                                            {"type": "BoxShape2D", "trigger": True,
                                             "size": [720, 200]},
                                            {"type": "DropTarget"}]})
        complete["active"] = False
        complete["name"] = "Preenchida"
        sentence_box["children"] = [gapped, complete]
    else:
        # Hiding "sentenca" after a right answer shows the filled-in sentence under it.
        sentence_box["children"] = [complete, gapped]
    answers = []
    for slot, (word, _, verdict) in zip(SLOTS, verdicts(turn)):
        name = word if drag else f"Resposta{len(answers) + 1}"
        answers.append(answer_word(name, [slot, -190], word, verdict, controller, drag))
    children = [
        {"name": "Cartao", "rect": rect([0, 0], [1180, 560]),
         "components": [{"type": "Panel", "style": "card"}]},
        {"name": "Moldura", "rect": rect([-380, 90], [300, 300]),
         "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 24, "shadow": 0,
                         "borderWidth": 3, "borderColor": "#D6ECFB"}]},
        picture("Figura", [-380, 90], [240, 240], turn["picture"]),
        sentence_box,
        *answers,
    ]
    if content.get("spoken"):
        children.append(clip_holder(content["spoken"], cc.clip_name(content, n)))
    return {"name": f"ex{n}", "active": False, "rect": rect([0, -40], [1180, 560]),
            "children": children}


def listen_turn(content, n, turn):
    """A spoken prompt, the question and three pictures with captions (layout "listen")."""
    controller = content["controller"]
    children = [
        {"name": "Cartao", "rect": rect([0, 0], [1180, 560]),
         "components": [{"type": "Panel", "style": "card"}]},
        text("Pergunta", [40, 220], [900, 60], content["question"], "heading"),
    ]
    for slot, (caption, pic, verdict) in zip(SLOTS, verdicts(turn)):
        children.append(answer_picture(f"Resposta{len(children) - 1}", [slot, -10], pic,
                                       caption, verdict, controller))
    if turn.get("sentence"):
        children.append(text("Frase", [0, -220], [1000, 60], turn["sentence"], "heading",
                             active=False, color="#23864E"))
    return {"name": f"ex{n}", "active": False, "rect": rect([0, -40], [1180, 560]),
            "children": children}


def replay_button(controller):
    method = {"Game9": "ChamaTocarSom", "Game11": "CliqueAudio"}[controller]
    return {"template": "Ui/Button", "name": "BtnRepete",
            "rect": rect([-470, 180], [190, 64]),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": "Listen", "fontSize": 26}},
                          on_click("Controle", controller, method)]}


def controller_fields(content, turns):
    fields = {
        "type": content["controller"],
        "exercicios": [f"Canvas/Exercicios/{t['name']}" for t in turns],
        "tocador": "Controle", "acErro": "erro", "fundoEspera": "Canvas/fundoEspera",
    }
    if content["controller"] != "Game1":
        fields["acAcerto"] = "acerto"
    n = len(turns)
    if content["controller"] == "Game9":
        fields["Audios"] = [cc.clip_name(content, i, "prompt") for i in range(1, n + 1)]
        fields["Sentencas"] = [f"Canvas/Exercicios/ex{i}/Frase" for i in range(1, n + 1)]
    if content["controller"] == "Game11":
        fields["AudiosRodada"] = [cc.clip_name(content, i, "prompt") for i in range(1, n + 1)]
    return fields


def exercise_scene(content):
    if cc.family(content):
        return cc.family(content).scene(content, sys.modules[__name__])
    if drag_scenes.is_drag(content):
        nodes, fields = drag_scenes.layout(sys.modules[__name__], content)
    else:
        make = gap_turn if content["layout"] == "gap" else listen_turn
        turns = [make(content, n, t) for n, t in enumerate(content["turns"], start=1)]
        # The turns' stage: laid out for 1280x720 and scaled down evenly (never up) to fit
        # a narrower window whole, with the replay button on the card.
        nodes = [{"name": "Exercicios", "rect": rect([0, 0], [1240, 660]),
                  "components": [{"type": "AspectFit", "maxScale": 1}],
                  "children": turns + ([replay_button(content["controller"])]
                                       if content["layout"] == "listen" else [])}]
        fields = controller_fields(content, turns)
    canvas = [
        {"name": "Fundo", "rect": full(),
         "components": [{"type": "Panel", "color": SKY, "radius": 0, "raycastTarget": False}]},
        *nodes,
    ]
    canvas.append({"template": "Ui/Blocker", "name": "fundoEspera", "active": False,
                   "overrides": [{"component": "Panel", "fields": {"color": "#FFFFFF00"}}]})
    # Over the blocker: the student can read the instruction or quit at any time.
    canvas.append({"template": "BarraFixa",
                   "overrides": [{"path": "Tema", "component": "Text",
                                  "fields": {"text": content["theme"]}}]})
    return {
        "name": content["scene"],
        "objects": [
            {"name": "Controle", "components": [
                fields, {"type": "AudioSource", "playOnAwake": False}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": canvas},
        ],
    }


def practice_entry(scene, theme, sprite):
    # A 190x150 cell: the picture in the upper half, inside the cell's border, the theme
    # below it in up to two lines set a little tighter, never over the picture, and clear
    # of the cell's border (two lines of bold type take 68 units).
    return {"template": "Ui/SecondaryButton", "name": scene,
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": theme, "fontSize": 21, "wrap": True,
                                      "lineSpacing": 0.85}},
                          {"path": "Label", "component": "RectTransform",
                           "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                      "pivot": [0.5, 0], "anchoredPosition": [0, 5],
                                      "sizeDelta": [-24, 68]}},
                          on_click("PracticeRoom", "SalaDePratica", "Abre", string=scene)],
            "children": [picture("Figura", [0, 35], [70, 70], sprite)]}


def practice_room():
    entries = [practice_entry(*p) for p in PRACTICE]
    return {
        "name": "PracticeRoom",
        "objects": [
            {"name": "PracticeRoom", "components": [
                {"type": "SalaDePratica", "Entradas": "Canvas/Area/Entradas"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Fundo", "rect": full(),
                 "components": [{"type": "Panel", "color": SKY, "radius": 0,
                                 "raycastTarget": False}]},
                {"template": "Ui/SecondaryButton", "name": "BtnVolta",
                 "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                          "anchoredPosition": [24, -24], "sizeDelta": [160, 60]},
                 "overrides": [{"path": "Label", "component": "Text",
                                "fields": {"text": "Map", "fontSize": 26}},
                               on_click("PracticeRoom", "SalaDePratica", "Volta")]},
                {"name": "Titulo", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                            "anchoredPosition": [0, -56],
                                            "sizeDelta": [800, 60]},
                 "components": [{"type": "Text", "style": "title", "text": "Practice room",
                                 "alignment": "middle-center", "wrap": False}]},
                {"name": "Subtitulo", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                               "anchoredPosition": [0, -106],
                                               "sizeDelta": [900, 36]},
                 "components": [{"type": "Text", "style": "caption",
                                 "text": "Play any game as often as you like. "
                                         "Points here are not saved.",
                                 "alignment": "middle-center", "wrap": False}]},
                # The room below the subtitle. The grid's size is its rows and columns
                # (the room sets it for the entries shown); a window too small for it
                # scales the grid down whole, never up.
                {"name": "Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                          "pivot": [0.5, 1], "anchoredPosition": [0, -140],
                                          "sizeDelta": [-20, -152]},
                 "children": [
                     {"name": "Entradas", "rect": {"anchorMin": [0.5, 1],
                                                   "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                                   "sizeDelta": [1236, 648]},
                      "components": [{"type": "AspectFit", "maxScale": 1},
                                     {"type": "GridLayoutGroup", "cellSize": [190, 150],
                                      "spacing": [16, 16], "constraint": "fixedColumnCount",
                                      "constraintCount": 6, "childAlignment": "top-center"}],
                      "children": entries}]},
            ]},
        ],
    }


def dump(node, indent=0):
    """JSON with one line per object without children, so the file reads and diffs well."""
    pad = " " * indent
    if isinstance(node, list):
        if not node or not any(isinstance(v, dict) for v in node):
            return json.dumps(node, ensure_ascii=False)
        inner = ",\n".join(pad + "  " + dump(v, indent + 2) for v in node)
        return "[\n" + inner + "\n" + pad + "]"
    if isinstance(node, dict) and ("children" in node or "objects" in node):
        items = [f'{json.dumps(k)}: {dump(v, indent + 2)}' for k, v in node.items()]
        return "{\n" + ",\n".join(pad + "  " + i for i in items) + "\n" + pad + "}"
    return json.dumps(node, ensure_ascii=False)


def scenes(content_dir):
    """(file name, text) of every scene the content makes, and the content's problems."""
    contents = cc.load_folder(content_dir)
    problems = [p for c in contents for p in cc.problems(c)]
    out = []
    if not problems:
        out = [(f"{c['scene']}.json", dump(exercise_scene(c)) + "\n") for c in contents]
        out.append(("PracticeRoom.json", dump(practice_room()) + "\n"))
    return out, problems


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--assets", type=Path, default=ROOT / "assets")
    p.add_argument("--check", action="store_true",
                   help="write nothing; fail when a scene is out of date or content unsound")
    args = p.parse_args(argv)
    made, problems = scenes(args.assets / "content")
    for problem in problems:
        print(f"content: {problem}")
    if problems:
        return 1
    stale = 0
    for name, body in made:
        path = args.assets / "scenes" / name
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == body:
            continue
        if args.check:
            print(f"content: {path} is not what its content makes: "
                  "run tools/asset-builder/make_exercises.py")
            stale += 1
        else:
            path.write_text(body, encoding="utf-8")
            print(f"wrote {path}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

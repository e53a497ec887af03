"""Scene layouts of the drag games, filled from their content files by make_exercises.py.

Layouts (a content file's "layout"; every turn is a sentence with one gap "___"):
- "target" (Game5, Game7): the sentence, a drop box named like the right word (tagged
  "colidido", showing the word dropped on it) and three word pieces. Game5's turn objects
  are "a1".."a10" (its recordings are picked by that number) and keep the place the
  generator gives the right word, so that place moves from turn to turn.
- "holes" (Game10): the sentence, three holes with a verb each (the right one named like
  the ball) and the ball, which says the completed sentence when it goes in.
- "drag-answer" (GameDrag): the sentence is the target "atCerta1"; the right word is
  piece 1, the others 2 and 3; a right drop shows the sentence filled in.

Every piece has a trigger area and every target a trigger area and a DropTarget, so each
drag also plays by click (pick up, then the target) and by keyboard (Enter, Enter).
"""

SLOTS = [-340, 0, 340]
PIECE = [300, 84]


def _trigger(size):
    return {"type": "BoxShape2D", "trigger": True, "size": size}


def _word_piece(ui, name, pos, word, components, tag=None):
    node = {"template": "Ui/SecondaryButton", "name": name, "rect": ui.rect(pos, PIECE),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": word, "fontSize": 32}}],
            "components": components + [_trigger(PIECE)]}
    if tag:
        node["tag"] = tag
    return node


def _card(ui):
    return {"name": "Cartao", "rect": ui.rect([0, 0], [1180, 560]),
            "components": [{"type": "Panel", "style": "card"}]}


def _picture(ui, turn):
    if not turn.get("picture"):
        return []
    return [{"name": "Moldura", "rect": ui.rect([-380, 90], [300, 300]),
             "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 24, "shadow": 0,
                             "borderWidth": 3, "borderColor": "#D6ECFB"}]},
            ui.picture("Figura", [-380, 90], [240, 240], turn["picture"])]


def _sentence_area(turn):
    """Where the sentence goes: beside the picture, or across the card without one."""
    return ([170, 0], 720) if turn.get("picture") else ([0, 0], 1000)


def _shown(ui, turn):
    return turn["sentence"].replace(ui.cc.GAP, ui.GAP_SHOWN)


def _ordered(ui, turn, n):
    """The answers (word, right?) with the right one at a place that moves with n."""
    words = [(w, v == "acerto") for w, _, v in ui.verdicts(turn)]
    right = words.pop(0)
    words.insert(n % len(SLOTS), right)
    return words


def target_turn(ui, content, n, turn):
    controller = content["controller"]
    (x, _), width = _sentence_area(turn)
    drop = {"name": turn["right"], "tag": "colidido", "rect": ui.rect([x, -10], [360, 100]),
            "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 18, "shadow": 0,
                            "borderWidth": 4, "borderColor": "#7DB9E8"},
                           _trigger([360, 100]), {"type": "DropTarget"}],
            "children": [ui.text("Palavra", [0, 0], [340, 90], "", "heading", fontSize=36,
                                 color="#23864E")]}
    name = f"a{n}" if controller == "Game5" else f"ex{n}"
    drop["components"].append({"type": "GuardaTexto",
                               "textoComp": f"Canvas/Exercicios/{name}/{turn['right']}/Palavra"})
    pieces = []
    for slot, (word, right) in zip(SLOTS, _ordered(ui, turn, n)):
        piece = {"type": f"{controller}Drag", "scriptPrincipal": "Controle"}
        if controller == "Game7":
            piece["tocador"] = "Controle"
            if right:
                piece["acJogo"] = ui.cc.clip_name(content, n)
        pieces.append(_word_piece(ui, word, [slot, -190], word, [piece], "randomizar"))
    children = [_card(ui), *_picture(ui, turn),
                ui.text("Frase", [x, 150], [width, 120], _shown(ui, turn), "heading", fontSize=40),
                drop, *pieces]
    return {"name": name, "active": False, "rect": ui.rect([0, -40], [1180, 560]),
            "children": children}


def holes_turn(ui, content, n, turn):
    (x, _), width = _sentence_area(turn)
    holes = []
    for k, (slot, (word, _)) in enumerate(zip(SLOTS, _ordered(ui, turn, n)), start=1):
        hole = {"name": word, "tag": "colidido", "rect": ui.rect([0, 0], [200, 120]),
                "components": [{"type": "Panel", "color": "#2F4858", "radius": 60, "shadow": 0,
                                "borderWidth": 6, "borderColor": "#7A5C3E"},
                               _trigger([200, 120]), {"type": "DropTarget"}],
                "children": [ui.text("Verbo", [0, 0], [190, 60], word, "heading", fontSize=34,
                                     color="#FFFFFF")]}
        holes.append({"name": f"Buraco{k}", "tag": "randomizar",
                      "rect": ui.rect([x - 240 + (slot + 340) * 240 / 340, -40], [200, 120]),
                      "children": [hole]})
    ball = {"name": turn["right"], "rect": ui.rect([x, -200], [110, 110]),
            "components": [{"type": "Image", "sprite": "ex-ball", "preserveAspect": True},
                           {"type": "Game10Drag", "scriptPrincipal": "Controle",
                            "tocador": f"Canvas/Exercicios/ex{n}/{turn['right']}",
                            "acJogo": ui.cc.clip_name(content, n)},
                           {"type": "AudioSource", "playOnAwake": False},
                           _trigger([110, 110])]}
    children = [_card(ui), *_picture(ui, turn),
                ui.text("Frase", [x, 170], [width, 110], _shown(ui, turn), "heading", fontSize=38),
                *holes, ball]
    return {"name": f"ex{n}", "active": False, "rect": ui.rect([0, -40], [1180, 560]),
            "children": children}


def drag_answer_turn(ui, content, n, turn):
    (x, _), width = _sentence_area(turn)
    base = f"Canvas/Exercicios/ex{n}"
    target = {"name": "atCerta1", "rect": ui.rect([x, 90], [width, 200]),
              "components": [{"type": "Panel", "color": "#FFFBF3", "radius": 16, "shadow": 0,
                              "borderWidth": 3, "borderColor": "#7DB9E8"},
                             _trigger([width, 200]), {"type": "DropTarget"}],
              "children": [ui.text("Texto", [0, 0], [width - 20, 190], _shown(ui, turn), "heading",
                                   fontSize=40),
                           {"name": "Completa", "active": False, "rect": ui.rect([0, 0], [width, 200]),
                            "components": [{"type": "Panel", "color": "#FFFBF3", "radius": 16,
                                            "shadow": 0, "raycastTarget": False}],
                            "children": [ui.text("Texto", [0, 0], [width - 20, 190],
                                                 ui.cc.complete_sentence(turn), "heading",
                                                 fontSize=40, color="#23864E")]}]}
    pieces = []
    for slot, (word, right) in zip(SLOTS, _ordered(ui, turn, n)):
        ident = 1 if right else 2 + len([p for p in pieces if p["_id"] > 1])
        pieces.append({"_id": ident, "node": _word_piece(ui, f"Peca{ident}", [slot, -190], word, [
            {"type": "GameDrag_Drag", "idRecebido": ident, "textos": f"{base}/atCerta1/Completa",
             "scriptPrincipal": "Controle"}])})
    children = [_card(ui), *_picture(ui, turn), target, *[p["node"] for p in pieces],
                ui.clip_holder("audio", ui.cc.clip_name(content, n))]
    return {"name": f"ex{n}", "active": False, "rect": ui.rect([0, -40], [1180, 560]),
            "children": children}


TURNS = {"target": target_turn, "holes": holes_turn, "drag-answer": drag_answer_turn}


def is_drag(content):
    return content["layout"] in TURNS


def turns(ui, content):
    make = TURNS[content["layout"]]
    return [make(ui, content, n, t) for n, t in enumerate(content["turns"], start=1)]


def controller_fields(ui, content, turn_nodes):
    controller = content["controller"]
    paths = [f"Canvas/Exercicios/{t['name']}" for t in turn_nodes]
    if controller == "GameDrag":
        fields = {"type": "GameDrag", "exercicios": paths, "tocaAudio": "Controle",
                  "somAcerto": "acerto", "somErro": "erro", "fundo": "Canvas/fundoEspera"}
        every = []
        for path, node in zip(paths, turn_nodes):
            own = [f"{path}/{c['name']}" for c in node["children"] if c.get("name", "").startswith("Peca")]
            fields[node["name"]] = own
            every += own
        fields["arrastados"] = every
        return fields
    fields = {"type": controller, "exercicios": paths, "tocador": "Controle",
              "acAcerto": "acerto", "acErro": "erro", "fundoEspera": "Canvas/fundoEspera"}
    if controller == "Game5":
        fields["Audios"] = [ui.cc.clip_name(content, n) for n in range(1, len(turn_nodes) + 1)]
    return fields

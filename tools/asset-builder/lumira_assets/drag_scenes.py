"""Scene layouts of the drag games, filled from their content files by make_exercises.py.

Layouts (a content file's "layout"; every turn is a sentence with one gap "___"):
- "target" (Game5, Game7): the sentence, a drop box named like the right word (tagged
  "colidido", showing the word dropped on it) and three word pieces. Game5's turn objects
  are "a1".."a10" (its recordings are picked by that number) and keep the place the
  generator gives the right word, so that place moves from turn to turn.
- "holes" (Game10): the sentence, three holes with a verb each (the right one named like
  the ball) and the ball, which says the completed sentence when it goes in and stays in
  its hole while the sentence shows filled in ("sentenca" over "completa").
- "drag-answer" (GameDrag): the sentence is the target "atCerta1"; the right word is
  piece 1, the others 2 and 3; a right drop shows the sentence filled in.

Every piece has a trigger area and every target a trigger area and a DropTarget, so each
drag also plays by click (pick up, then the target) and by keyboard (Enter, Enter).
"""

SLOTS = [-340, 0, 340]
PIECE = [300, 84]
# Every board is 1180 × 560 canvas units; in a window narrower than 16:9 the canvas is
# narrower than that, so the board scales down evenly to stay whole (never up).
FIT = {"type": "AspectFit", "maxScale": 1}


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
            "components": [FIT], "children": children}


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
    children = [_card(ui), *_picture(ui, turn), *ui.gap_sentence(turn, [x, 170], [width, 110], 38),
                *holes, ball]
    return {"name": f"ex{n}", "active": False, "rect": ui.rect([0, -40], [1180, 560]),
            "components": [FIT], "children": children}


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
            "components": [FIT], "children": children}


TURNS = {"target": target_turn, "holes": holes_turn, "drag-answer": drag_answer_turn}


def is_drag(content):
    return content["layout"] in TURNS or content["layout"] in SCENES


def layout(ui, content):
    """The canvas objects of a drag scene and its controller's fields."""
    if content["layout"] in SCENES:
        return SCENES[content["layout"]](ui, content)
    make = TURNS[content["layout"]]
    turns = [make(ui, content, n, t) for n, t in enumerate(content["turns"], start=1)]
    return ([{"name": "Exercicios", "rect": ui.full(), "children": turns}],
            controller_fields(ui, content, turns))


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


# --- Drag-to-complete boards and the speech balloon ---------------------------------
#
# - "blanks" (GameDragTipo2): eight sentences, each with one blank "colisorK" beside it
#   (tagged "completaTexto"), eight word tiles (tile K belongs in blank K), Check and Clear.
# - "panels" (Game10p2): eight panels "quadro-0".."quadro-7" of three sentences, each
#   panel its own board with tiles "quadro0".."quadro2", its own Check and Clear.
# - "speech-balloon" (Game10_1): a picture, a sentence, a speech balloon per turn (tagged
#   "colisor") and two answer pieces; "Resposta1" shows a record's right answer.

BLANK = [200, 64]
TILE = [135, 60]
BLANK_COLOUR = "#2F6FA8"


def _blank_row(ui, k, pos, sentence, width):
    x, y = pos
    return [ui.text(f"Frase{k}", [x - BLANK[0] / 2 - 10, y], [width - BLANK[0] - 20, 96],
                    sentence.replace(ui.cc.GAP, ui.GAP_SHOWN), "body", align="middle-left",
                    fontSize=24),
            {"name": f"colisor{k}", "tag": "completaTexto",
             "rect": ui.rect([x + width / 2 - BLANK[0] / 2, y], BLANK),
             "components": [{"type": "Panel", "color": BLANK_COLOUR, "radius": 14, "shadow": 0},
                            _trigger(BLANK), {"type": "DropTarget"}]}]


def _tile(ui, name, pos, word, piece, size=TILE):
    return {"template": "Ui/Button", "name": name, "rect": ui.rect(pos, size),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": word, "fontSize": 24}}],
            "components": [piece, _trigger(size)]}


def _board_buttons(ui, target, component, check, clear, y):
    return [{"template": "Ui/Button", "name": "btCheck", "rect": ui.rect([450, y], [200, 60]),
             "overrides": [{"path": "Label", "component": "Text",
                            "fields": {"text": "Check", "fontSize": 26}},
                           ui.on_click(target, component, check)]},
            {"template": "Ui/SecondaryButton", "name": "Clear",
             "rect": ui.rect([230, y], [200, 60]),
             "overrides": [{"path": "Label", "component": "Text",
                            "fields": {"text": "Clear", "fontSize": 26}},
                           ui.on_click(target, component, clear)]}]


def _board_fields(base, sentences, tiles):
    return {"frases": [{"frase": f"{base}/Frase{k}", "fraseCompleta": full}
                       for k, full in enumerate(sentences)],
            "qtdeRodadas": len(sentences), "sorteiaGOS": [f"{base}/{t}" for t in tiles],
            "acAcerto": "acerto", "acErro": "erro", "fundoEspera": "Canvas/fundoEspera"}


def blanks_scene(ui, content):
    base = "Canvas/Quadro"
    rows, tiles = [], []
    for k, turn in enumerate(content["turns"]):
        col, row = divmod(k, 4)
        rows += _blank_row(ui, k, [-295 + col * 590, 200 - row * 90], turn["sentence"], 560)
        tiles.append(_tile(ui, f"Peca{k}", [-507.5 + k * 145, -160], turn["right"],
                           {"type": "GameDragTipo2_Drag", "itemID": k,
                            "scriptPrincipal": "Controle"}))
    board = {"name": "Quadro", "rect": ui.rect([0, -40], [1180, 560]), "components": [FIT],
             "children": [_card(ui), *rows, *tiles,
                          *_board_buttons(ui, "Controle", "GameDragTipo2", "testarAcerto",
                                          "clicouClear", -235)]}
    fields = {"type": "GameDragTipo2", "tocador": "Controle",
              **_board_fields(base, [ui.cc.complete_sentence(t) for t in content["turns"]],
                              [t["name"] for t in tiles])}
    return [board], fields


def panels_scene(ui, content):
    panels, paths = [], []
    for p, panel in enumerate(content["turns"]):
        name = f"quadro-{p}"
        base = f"Canvas/Exercicios/{name}"
        rows, tiles = [], []
        for k, s in enumerate(panel["sentences"]):
            rows += _blank_row(ui, k, [-60, 160 - k * 90], s["sentence"], 1000)
        order = [(k, s["right"]) for k, s in enumerate(panel["sentences"])]
        for slot, (k, word) in zip(SLOTS, order):
            tiles.append(_tile(ui, f"quadro{k}", [slot - 60, -150], word,
                               {"type": "Game10p2_Drag", "itemID": k,
                                "scriptPrincipal": f"{base}"}, [260, 64]))
        fields = {"type": "Game10p2", "scriptControle": "Controle", "tocador": base,
                  **_board_fields(base, [ui.cc.complete_sentence(s) for s in panel["sentences"]],
                                  [f"quadro{k}" for k in range(len(order))])}
        panels.append({"name": name, "active": False, "rect": ui.rect([0, -40], [1180, 560]),
                       "components": [fields, {"type": "AudioSource", "playOnAwake": False}, FIT],
                       "children": [_card(ui),
                                    ui.text("Numero", [-470, 235], [200, 40],
                                            f"Panel {p + 1} of {len(content['turns'])}",
                                            "caption"),
                                    *rows, *tiles,
                                    *_board_buttons(ui, base, "Game10p2", "testarAcerto",
                                                    "ClicouClear", -235)]})
        paths.append(base)
    controller = {"type": "Game10p2_ControlaRodada", "exercicios": paths, "Orelha": "Controle",
                  "SonsAcertoErro": ["acerto", "erro"]}
    return [{"name": "Exercicios", "rect": ui.full(), "children": panels}], controller


def balloon_scene(ui, content):
    base = "Canvas/Cena"
    balloons, records = [], []
    for n, turn in enumerate(content["turns"]):
        balloons.append({"name": f"Balao{n}", "tag": "colisor", "active": False,
                         "rect": ui.rect([170, 60], [640, 170]),
                         "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 60,
                                         "shadow": 4, "borderWidth": 4,
                                         "borderColor": "#7DB9E8"},
                                        _trigger([640, 170]), {"type": "DropTarget"}],
                         "children": [ui.text("Texto", [0, 0], [580, 150], "", "heading",
                                              fontSize=32, color="#23864E")]})
        records.append({"frase": turn["sentence"], "Alternativas": [turn["wrong"][0], turn["right"]],
                        "Imagem": turn["picture"], "Balao": f"{base}/Baloes/Balao{n}"})
    pieces = []
    for i, x in enumerate([-280, 280]):
        pieces.append({"template": "Ui/SecondaryButton", "name": f"Resposta{i}",
                       "rect": ui.rect([x, -215], [520, 100]),
                       "overrides": [{"path": "Label", "component": "Text",
                                      "fields": {"text": "", "fontSize": 26, "wrap": True}}],
                       "components": [{"type": "Game10_1ArrastarSoltar",
                                       "scriptPrincipal": "Controle"}, _trigger([520, 100])]})
    scene = {"name": "Cena", "rect": ui.rect([0, -40], [1180, 560]), "components": [FIT],
             "children": [_card(ui),
                          {"name": "Moldura", "rect": ui.rect([-400, 90], [300, 300]),
                           "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 24,
                                           "shadow": 0, "borderWidth": 3,
                                           "borderColor": "#D6ECFB"}]},
                          ui.picture("Figura", [-400, 90], [240, 240], content["turns"][0]["picture"]),
                          ui.text("Frase", [170, 200], [700, 90], "", "heading", fontSize=34),
                          {"name": "Baloes", "rect": ui.full(), "children": balloons},
                          *pieces]}
    controller = {"type": "Game10_1", "exercicio": records,
                  "alternativas": [f"{base}/Resposta0", f"{base}/Resposta1"],
                  "frase": f"{base}/Frase", "ImagemRodada": f"{base}/Figura",
                  "telaBloqueio": "Canvas/fundoEspera", "sons": ["acerto", "erro"]}
    return [scene], controller


SCENES = {"blanks": blanks_scene, "panels": panels_scene, "speech-balloon": balloon_scene}


def problems(content):
    """The course standard for the boards' and balloon's own turn shapes."""
    where = content.get("_file", content.get("scene", "content"))
    layout, turns, out = content["layout"], content["turns"], []
    expected = {"blanks": 8, "panels": 8, "speech-balloon": 8, "match": 6}[layout]
    if len(turns) != expected:
        out.append(f"{where}: {layout} needs {expected} turns")
    sentences = []
    if layout == "blanks":
        sentences = turns
    elif layout == "panels":
        for n, panel in enumerate(turns, start=1):
            if len(panel.get("sentences", [])) != 3:
                out.append(f"{where}: panel {n} needs three sentences")
            sentences += panel.get("sentences", [])
    for group in ([turns] if layout == "blanks" else [p.get("sentences", []) for p in turns]
                  if layout == "panels" else []):
        rights = [s.get("right", "").lower() for s in group]
        if len(set(rights)) != len(rights):
            out.append(f"{where}: two blanks of one board take the same word {rights}")
    for n, s in enumerate(sentences, start=1):
        text = s.get("sentence", "")
        if layout != "match" and text.count(ui_gap()) != 1:
            out.append(f"{where}: sentence {n} needs exactly one gap")
        if not s.get("right"):
            out.append(f"{where}: sentence {n} has no 'right'")
    if layout == "match":
        for n, t in enumerate(turns, start=1):
            if not (t.get("picture") and t.get("sentence")):
                out.append(f"{where}: pair {n} needs a sentence and a picture")
    if layout == "speech-balloon":
        for n, t in enumerate(turns, start=1):
            if not (t.get("picture") and t.get("sentence") and t.get("right")
                    and len(t.get("wrong", [])) == 1):
                out.append(f"{where}: turn {n} needs picture, sentence, right and one wrong")
    return out


def ui_gap():
    return "___"


def texts(content):
    """What the student reads, for the spell check."""
    out = []
    for t in content["turns"]:
        for s in t.get("sentences", [t]):
            out += [s.get("sentence", "").replace(ui_gap(), " "), s.get("right", "")]
            out += list(s.get("wrong", []))
    return [t for t in out if t]


# --- Matching lines ---------------------------------------------------------------
#
# - "match" (Ligar): six sentences on the left, six pictures on the right (each column
#   shuffled among itself at the start), the line layer above them, OK and Clear; beside
#   each sentence its sound button (tocarSom_game6_1 "Sons": button i speaks sentence i,
#   "<scene>-exN", and stays level with it wherever the shuffle puts it).

MATCH_SENTENCE_X, MATCH_SENTENCE_W = -215, 550
MATCH_PICTURE_X, MATCH_PICTURE_W = 360, 110
MATCH_SOUND_X, MATCH_SOUND = -538, [60, 60]


def _sound_button(ui, i, y):
    return {"template": "Ui/SecondaryButton", "name": f"Som{i}",
            "rect": ui.rect([MATCH_SOUND_X, y], MATCH_SOUND),
            "overrides": [{"path": "Label", "component": "Text", "fields": {"text": ""}},
                          ui.on_click("Canvas/Quadro/Sons", "tocarSom_game6_1",
                                      "clicouBtTocarSom", int=i)],
            "children": [ui.picture("Icone", [0, 0], [36, 36], "som-ligado")]}


def _sound_buttons(ui, content, base, ys):
    n = len(ys)
    return {"name": "Sons", "rect": ui.full(),
            "components": [{"type": "tocarSom_game6_1",
                            "botoesAudio": [f"{base}/Sons/Som{i}" for i in range(n)],
                            "itensLiga": [f"{base}/Frase{i}" for i in range(n)],
                            "audios": [ui.cc.clip_name(content, i) for i in range(1, n + 1)],
                            "fundoEspera": "Canvas/fundoEspera",
                            "tocarSom": f"{base}/Sons"},
                           {"type": "AudioSource", "playOnAwake": False}],
            "children": [_sound_button(ui, i, y) for i, y in enumerate(ys)]}


def match_scene(ui, content):
    base = "Canvas/Quadro"
    left, right, pairs, ys = [], [], [], []
    anchor_left = MATCH_SENTENCE_X + MATCH_SENTENCE_W // 2
    anchor_right = MATCH_PICTURE_X - MATCH_PICTURE_W // 2
    for i, turn in enumerate(content["turns"]):
        y = 215 - i * 76  # clear of OK and Clear below the last row
        ys.append(y)
        left.append({"name": f"Frase{i}", "rect": ui.rect([MATCH_SENTENCE_X, y],
                                                          [MATCH_SENTENCE_W, 68]),
                     "components": [{"type": "Panel", "style": "secondary"},
                                    {"type": "ItemLigar", "jogo": "Controle",
                                     "PosFixa": [anchor_left, 0, 0]}],
                     "children": [ui.text("Texto", [0, 0], [MATCH_SENTENCE_W - 30, 64],
                                          turn["sentence"], "body", align="middle-left",
                                          fontSize=26)]})
        right.append({"name": f"Figura{i}", "rect": ui.rect([MATCH_PICTURE_X, y],
                                                            [MATCH_PICTURE_W, 68]),
                      "components": [{"type": "Panel", "style": "secondary"},
                                     {"type": "ItemLigar", "jogo": "Controle",
                                      "PosFixa": [anchor_right, 0, 0], "lado": 1}],
                      "children": [ui.picture("Imagem", [0, 0], [60, 60], turn["picture"])]})
        pairs.append({"Esquerda": f"{base}/Frase{i}", "Direita": f"{base}/Figura{i}"})
    board = {"name": "Quadro", "rect": ui.rect([0, -40], [1180, 560]), "components": [FIT],
             "children": [_card(ui), *left, *right,
                          {"name": "Linhas", "rect": ui.full()},
                          _sound_buttons(ui, content, base, ys),
                          {"template": "Ui/Button", "name": "BtnOK",
                           "rect": ui.rect([450, -245], [200, 60]),
                           "overrides": [{"path": "Label", "component": "Text",
                                          "fields": {"text": "OK", "fontSize": 26}},
                                         ui.on_click("Controle", "Ligar", "TestaAcerto")]},
                          {"template": "Ui/SecondaryButton", "name": "Clear",
                           "rect": ui.rect([230, -245], [200, 60]),
                           "overrides": [{"path": "Label", "component": "Text",
                                          "fields": {"text": "Clear", "fontSize": 26}},
                                         ui.on_click("Controle", "Ligar", "Limpa")]}]}
    controller = {"type": "Ligar", "ItensLigar": pairs, "BtnOK": f"{base}/BtnOK",
                  "Orelha": "Controle", "SonsAcertoErro": ["acerto", "erro"],
                  "Linhas": f"{base}/Linhas", "larguraLinha": 7,
                  "fundoEspera": "Canvas/fundoEspera"}
    return [board], controller


SCENES["match"] = match_scene

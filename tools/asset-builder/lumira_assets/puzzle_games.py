"""Content and scenes of the puzzle-like games: animal sounds, the crime to solve, the
memory cards and the bomb. Each has a layout of its own (the file's "layout"):

- "animals" (Game3): six animals, each with its sound (a recording), the word that names
  the sound and the sentence the board shows once the word is found:
      "animals": [{"animal": "dog", "picture": "ex-dog", "sound": "som-dog",
                   "word": "bark", "board": "The dog barks."}, ...]
- "crime" (Game18): an opening, ten gap questions, ten clues (clue k comes with a right
  answer in turn k), five suspects, the crimes, the solved and the lost text:
      "opening": {"title": ..., "text": ...}, "questions": [{"sentence", "right", "wrong"}],
      "clues": [...], "suspects": [{"name", "job", "picture", "culprit"?}],
      "crime_question": ..., "crimes": [{"caption", "picture", "right"?}],
      "solved": ..., "lost": ...
- "memory" (principal_game2_2): six pairs, each spoken when found ("say", by default the
  word: a word alone is easily misheard, "an apple" is not):
      "pairs": [{"word": "apple", "say": "an apple", "picture": "ex-apple"}, ...],
      "rule": the points rule shown under the cards
- "bomb" (Game6_2): six sentences in two halves: "pairs": [["If it rains,", "we ..."]]

make_exercises.py calls scene(content, kit) for these layouts (course_content.family);
course_content.py asks this module for their problems, spoken lines and texts. The spoken word of a memory pair is the
clip "<scene>-<word>".
"""

from lumira_assets import course_content as cc

LAYOUTS = ("animals", "crime", "memory", "bomb")
SKY = "#EAF5FC"
INK = "#1F2A38"
GREEN = "#23864E"


# --- content checks -------------------------------------------------------------------

def word_clip(content, word):
    return f"{content['scene']}-{word.replace(' ', '-')}"


def spoken_lines(content):
    if content["layout"] == "memory":
        return [(word_clip(content, p["word"]), p.get("say", p["word"]))
                for p in content.get("pairs", [])]
    return []


def texts(content):
    out = [content.get("theme", ""), content.get("instruction", ""), content.get("rule", "")]
    lay = content["layout"]
    if lay == "animals":
        for a in content.get("animals", []):
            out += [a.get("animal", ""), a.get("word", ""), a.get("board", "")]
    elif lay == "crime":
        op = content.get("opening", {})
        out += [op.get("title", ""), op.get("text", ""), content.get("suspect_question", ""),
                content.get("crime_question", ""), content.get("solved", ""),
                content.get("lost", "")]
        for q in content.get("questions", []):
            out += [q.get("sentence", ""), q.get("right", ""), *q.get("wrong", [])]
        out += content.get("clues", [])
        out += [f"{s.get('name', '')} {s.get('job', '')}" for s in content.get("suspects", [])]
        out += [c.get("caption", "") for c in content.get("crimes", [])]
    elif lay == "memory":
        out += [p.get(k, "") for p in content.get("pairs", []) for k in ("word", "say")]
    elif lay == "bomb":
        out += [half for pair in content.get("pairs", []) for half in pair]
    return [t.replace(cc.GAP, " ") for t in out if t]


def _sentence_length(at, s, out):
    n = len(cc.words(s.replace(cc.GAP, "x")))
    if not 5 <= n <= 14:
        out.append(f"{at}: a sentence has 5 to 14 words ({n}): {s!r}")


def _count(where, key, items, n, out):
    if len(items) != n:
        out.append(f"{where}: needs {n} {key}, has {len(items)}")


def problems(content):
    where = content.get("_file", content.get("scene", "content"))
    lay = content["layout"]
    out = []
    need = {"animals": ["animals"], "memory": ["pairs", "rule"], "bomb": ["pairs"],
            "crime": ["opening", "questions", "clues", "suspects", "suspect_question",
                      "crimes", "crime_question", "solved", "lost"]}[lay]
    for key in need:
        if key not in content:
            out.append(f"{where}: no '{key}'")
    if out:
        return out
    if lay == "animals":
        _count(where, "animals", content["animals"], 6, out)
        for a in content["animals"]:
            for key in ("animal", "picture", "sound", "word", "board"):
                if not a.get(key):
                    out.append(f"{where}: {a.get('animal', '?')}: no '{key}'")
        words = [a.get("word") for a in content["animals"]]
        if len(set(words)) != len(words):
            out.append(f"{where}: a sound word is listed twice")
    elif lay == "memory":
        _count(where, "pairs", content["pairs"], 6, out)
        words = [p.get("word") for p in content["pairs"]]
        if len(set(words)) != len(words) or not all(p.get("picture") for p in content["pairs"]):
            out.append(f"{where}: every pair needs its own word and a picture")
    elif lay == "bomb":
        _count(where, "pairs", content["pairs"], 6, out)
        for n, pair in enumerate(content["pairs"], start=1):
            if len(pair) != 2:
                out.append(f"{where}: pair {n}: a beginning and an ending")
                continue
            _sentence_length(f"{where}: pair {n}", " ".join(pair), out)
    else:
        _crime_problems(where, content, out)
    return out


def _crime_problems(where, content, out):
    _count(where, "questions", content["questions"], 10, out)
    _count(where, "clues", content["clues"], 10, out)
    _count(where, "suspects", content["suspects"], 5, out)
    for n, q in enumerate(content["questions"], start=1):
        at = f"{where}: question {n}"
        if q.get("sentence", "").count(cc.GAP) != 1:
            out.append(f"{at}: the sentence needs exactly one gap {cc.GAP!r}")
        if len(q.get("wrong", [])) != 2:
            out.append(f"{at}: needs two wrong answers")
        _sentence_length(at, q.get("sentence", ""), out)
    for n, clue in enumerate(content["clues"], start=1):
        _sentence_length(f"{where}: clue {n}", clue, out)
    if sum(1 for s in content["suspects"] if s.get("culprit")) != 1:
        out.append(f"{where}: exactly one suspect is the culprit")
    if sum(1 for c in content["crimes"] if c.get("right")) != 1:
        out.append(f"{where}: exactly one crime is the right one")


# --- scene pieces ---------------------------------------------------------------------

def _mx():
    import make_exercises  # noqa: PLC0415 (the layout helpers; loaded by then)
    return make_exercises


def panel(name, pos, size, color="#FFFFFF", radius=20, **extra):
    return {"name": name, "rect": _mx().rect(pos, size),
            "components": [{"type": "Panel", "color": color, "radius": radius, "shadow": 0,
                            "raycastTarget": False, **extra}]}


def button(name, pos, size, label, clicks, style="SecondaryButton", font=28, **node):
    return {"template": f"Ui/{style}", "name": name, "rect": _mx().rect(pos, size),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": label, "fontSize": font}},
                          {"component": "Button", "fields": {"onClick": clicks}}],
            **node}


def call(method, **arg):
    return {"target": "Controle", "component": "{controller}", "method": method, **arg}


def grid(name, pos, size, cell, spacing, columns, children):
    return {"name": name, "rect": _mx().rect(pos, size),
            "components": [{"type": "GridLayoutGroup", "cellSize": cell, "spacing": spacing,
                            "constraint": "fixedColumnCount", "constraintCount": columns,
                            "childAlignment": "middle-center"}],
            "children": children}


def blocker(name="fundoEspera", active=False):
    node = {"template": "Ui/Blocker", "name": name,
            "overrides": [{"component": "Panel", "fields": {"color": "#FFFFFF00"}}]}
    if not active:
        node["active"] = False
    return node


def screen(name, children, active=False, color="#10202ECC"):
    """A full-window screen over the game (opening, solved, lost)."""
    node = {"name": name, "rect": _mx().full(),
            "components": [{"type": "Panel", "color": color, "radius": 0}],
            "children": children}
    if not active:
        node["active"] = False
    return node


def card(name, pos, size, children, style="card"):
    return {"name": name, "rect": _mx().rect(pos, size),
            "components": [{"type": "Panel", "style": style}], "children": children}


def scene_of(content, controller_fields, canvas, audio=True):
    mx = _mx()
    root = [{"name": "Fundo", "rect": mx.full(),
             "components": [{"type": "Panel", "color": SKY, "radius": 0,
                             "raycastTarget": False}]},
            *canvas,
            # Over the blocker and the game's own screens: the student can read the
            # instruction or quit at any time.
            {"template": "BarraFixa",
             "overrides": [{"path": "Tema", "component": "Text",
                            "fields": {"text": content["theme"]}}]}]
    controle = {"name": content.get("controller_object", "Controle"),
                "components": [controller_fields]}
    if audio:
        controle["components"].append({"type": "AudioSource", "playOnAwake": False})
    return {"name": content["scene"],
            "objects": [controle,
                        # Laid out edge to edge: the whole board stays in view.
                        {"name": "Canvas", "components": [{"type": "Canvas", "fit": True}],
                         "children": root}]}


def _bind(node, controller):
    """Fills the controller's name into the bindings made by call()."""
    if isinstance(node, dict):
        return {k: controller if v == "{controller}" else _bind(v, controller)
                for k, v in node.items()}
    if isinstance(node, list):
        return [_bind(v, controller) for v in node]
    return node


# --- animal sounds ----------------------------------------------------------------------

def animals_scene(content):
    mx = _mx()
    animals = content["animals"]
    refs, slots, words, beasts = [], [], [], []
    for k, a in enumerate(animals, start=1):
        col, row = (k - 1) % 2, (k - 1) // 2
        pos = [-117 + 234 * col, 130 - 150 * row]
        slots.append(panel(f"Vaga{k}", pos, [220, 134], "#FFFFFF80", 18,
                           borderWidth=2, borderColor="#C9DDEA"))
        refs.append({"name": f"Ref{k}", "active": False, "rect": mx.rect(pos, [220, 134]),
                     "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 18,
                                     "shadow": 4, "raycastTarget": False}],
                     "children": [mx.picture("Figura", [-60, 0], [84, 84], a["picture"]),
                                  mx.text("Frase", [44, 0], [120, 120], a["board"], "body",
                                          fontSize=22, color=GREEN)]})
        words.append(button(f"Palavra{k}", [0, 0], [210, 80], a["word"],
                            [call("setaIdObjeto", int=2 * k - 1), call("testaAcerto")],
                            font=32))
        beasts.append(button(f"Animal{k}", [0, 0], [200, 160], a["animal"],
                             [call("setaIdObjeto", int=2 * k), call("testaAcerto")], font=24,
                             active=False,
                             children=[mx.picture("Figura", [0, 18], [100, 100], a["picture"])]))
        beasts[-1]["overrides"].insert(1, {"path": "Label", "component": "RectTransform",
                                           "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                                      "pivot": [0.5, 0],
                                                      "anchoredPosition": [0, 6],
                                                      "sizeDelta": [-16, 40]}})
    board = card("Quadro", [-375, -40], [500, 560], [
        mx.text("Titulo", [0, 240], [460, 50], "Sounds you found", "heading", fontSize=30),
        {"name": "Vagas", "rect": mx.rect([0, -30], [500, 480]), "children": slots + refs}])
    play = button("botaoSons", [0, 0], [330, 96], "Play the sound", [call("tocaPergunta")],
                  style="Button", font=30,
                  children=[mx.picture("Alto", [-120, 0], [56, 56], "alto-falante")])
    play["overrides"].insert(1, {"path": "Label", "component": "RectTransform",
                                 "fields": {"anchoredPosition": [34, 0],
                                            "sizeDelta": [-90, 0]}})
    play["rect"] = mx.rect([265, 190], [330, 96])
    area = [
        board,
        mx.text("Dica", [265, 100], [700, 50],
                "Listen, click the word for the sound, then click the animal.", "body",
                fontSize=24),
        play,
        grid("Palavras", [265, -120], [700, 190], [210, 80], [20, 24], 3, words),
        # Clear of the right/wrong mark that rises at the bottom centre of a 16:9 window.
        grid("Animais", [265, -115], [700, 360], [200, 160], [24, 20], 3, beasts),
    ]
    fields = {
        "type": "Game3",
        "audiosBixos": [a["sound"] for a in animals for _ in (0, 1)],
        "objsRef": [f"Canvas/Quadro/Vagas/Ref{k}" for k in range(1, 7)],
        "sons": [f"Canvas/Palavras/Palavra{k}" for k in range(1, 7)],
        "objs": [f"Canvas/Animais/Animal{k}" for k in range(1, 7)],
        "tocador": "Controle", "acAcerto": "acerto", "acErro": "erro",
        "fundoEspera": "Canvas/fundoEspera",
    }
    return scene_of(content, fields, _bind(area, "Game3") + [blocker()])


# --- the crime ------------------------------------------------------------------------

def crime_scene(content):
    mx = _mx()
    turns = []
    for n, q in enumerate(content["questions"], start=1):
        shown = q["sentence"].replace(cc.GAP, mx.GAP_SHOWN)
        answers = [button(f"Resposta{i + 1}", [x, -150], [300, 84], word,
                          [call("testaAcerto", string=verdict)], font=30, tag="randomizar")
                   for i, (x, (word, _, verdict)) in
                   enumerate(zip(mx.SLOTS, mx.verdicts(q)))]
        turns.append({"name": f"ex{n}", "active": False, "rect": mx.rect([0, 0], [1180, 420]),
                      "children": [
                          mx.text("Frase", [0, 40], [1040, 140], shown, "heading", fontSize=40),
                          {"name": "checkMark", "rect": mx.rect([520, 150], [64, 64]),
                           "components": [{"type": "Image", "sprite": "check",
                                           "preserveAspect": True, "raycastTarget": False,
                                           "enabled": False}]},
                          *answers]})
    clues = [mx.text(f"Pista{k}", [0, 0], [490, 48], c, "body", "middle-left",
                     active=False, fontSize=22, shrinkToFit=True, minFontSize=16)
             for k, c in enumerate(content["clues"], start=1)]
    suspects = []
    for i, s in enumerate(content["suspects"], start=1):
        b = button(f"suspeito{i}", [0, 0], [116, 180], f"{s['name']}\n{s['job']}",
                   [call("respondeFinal", string="acerto" if s.get("culprit") else f"erro{i}")],
                   font=16, children=[mx.picture("Figura", [0, 36], [80, 80], s["picture"])])
        b["overrides"].insert(1, {"path": "Label", "component": "RectTransform",
                                  "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                             "pivot": [0.5, 0], "anchoredPosition": [0, 8],
                                             "sizeDelta": [-12, 60]}})
        b["overrides"][0]["fields"]["wrap"] = True
        suspects.append(b)
    crimes = []
    for i, c in enumerate(content["crimes"], start=1):
        b = button(f"crime{i}", [0, 0], [180, 130], c["caption"],
                   [call("respondeFinal", string="acerto" if c.get("right") else f"erro{i}")],
                   font=20, children=[mx.picture("Figura", [0, 20], [70, 70], c["picture"])])
        b["overrides"].insert(1, {"path": "Label", "component": "RectTransform",
                                  "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                             "pivot": [0.5, 0], "anchoredPosition": [0, 6],
                                             "sizeDelta": [-12, 40]}})
        crimes.append(b)
    op = content["opening"]
    final = {"name": "telaFinal", "active": False, "rect": mx.rect([300, -40], [640, 580]),
             "children": [
                 card("Cartao", [0, 0], [640, 580], []),
                 mx.text("Pergunta", [0, 250], [600, 50], content["suspect_question"],
                         "heading"),
                 grid("Suspeitos", [0, 115], [630, 185], [116, 180], [6, 0], 5, suspects),
                 {"name": "crimes", "active": False, "rect": mx.rect([0, -150], [630, 250]),
                  "children": [mx.text("Pergunta", [0, 95], [600, 50], content["crime_question"],
                                       "heading"),
                               grid("Lista", [0, -25], [630, 140], [180, 130], [20, 0], 3,
                                    crimes)]}]}
    opening = screen("telaStart", [
        card("Cartao", [0, -20], [860, 520], [
            mx.picture("Detetive", [0, 160], [140, 140], "detetive"),
            mx.text("Titulo", [0, 55], [780, 60], op["title"], "title", fontSize=40),
            mx.text("Texto", [0, -50], [760, 150], op["text"], "body"),
            button("BtnStart", [0, -190], [280, 80], "Start", [call("comecaJogo")],
                   style="Button")])], active=True)

    def ending(name, title, body, picture):
        return screen(name, [card("Cartao", [0, -20], [780, 420], [
            mx.picture("Figura", [0, 110], [120, 120], picture),
            mx.text("Titulo", [0, 10], [720, 60], title, "title", fontSize=40),
            mx.text("Texto", [0, -100], [700, 120], body, "body")])])

    area = [
        {"name": "Pistas", "rect": mx.rect([-350, -40], [530, 580]), "children": [
            card("Cartao", [0, 0], [530, 580], []),
            mx.picture("Lupa", [-220, 250], [44, 44], "lupa"),
            mx.text("Titulo", [20, 250], [420, 50], "Clues", "heading", "middle-left"),
            {"name": "pistas", "rect": mx.rect([0, -25], [500, 500]),
             "components": [{"type": "GridLayoutGroup", "cellSize": [490, 48],
                             "spacing": [0, 2], "constraint": "fixedColumnCount",
                             "constraintCount": 1, "childAlignment": "top-center"}],
             "children": clues}]},
        {"name": "exercicios", "rect": mx.rect([300, -40], [620, 420]), "children": [
            card("Cartao", [0, 0], [620, 420], []),
            *[_narrow(t) for t in turns]]},
        final, opening,
        ending("telaGanhou", "Case solved!", content["solved"], "medal"),
        ending("telaPerdeu", "The thief got away", content["lost"], "lupa"),
    ]
    fields = {
        "type": "Game18",
        "exercicios": [f"Canvas/exercicios/ex{n}" for n in range(1, 11)],
        "pistas": [f"Canvas/Pistas/pistas/Pista{k}" for k in range(1, 11)],
        "telaFinal": "Canvas/telaFinal", "crimes": "Canvas/telaFinal/crimes",
        "telaGanhou": "Canvas/telaGanhou", "telaPerdeu": "Canvas/telaPerdeu",
        "tocador": "Controle", "acAcerto": "acerto", "acErro": "erro",
        "fundoEspera": "Canvas/fundoEspera",
    }
    return scene_of(content, fields, _bind(area, "Game18") + [blocker()])


def _narrow(turn):
    """A question turn fitted into the 640-wide question card."""
    for child in turn["children"]:
        r = child.get("rect", {})
        if child.get("name") == "Frase":
            r["sizeDelta"] = [580, r["sizeDelta"][1]]
        if child.get("name") == "checkMark":
            r["anchoredPosition"] = [250, 150]
        if child.get("tag") == "randomizar":
            x = r["anchoredPosition"][0]
            r["anchoredPosition"] = [x * 0.57, -140]
            r["sizeDelta"] = [180, 80]
            # A long answer ("were watching") shrinks to fit its narrow button.
            for o in child["overrides"]:
                if o.get("path") == "Label" and o.get("component") == "Text":
                    o["fields"].update({"fontSize": 26, "shrinkToFit": True, "minFontSize": 16})
    turn["rect"] = _mx().rect([0, 0], [620, 420])
    return turn


# --- memory cards ---------------------------------------------------------------------

def memory_scene(content):
    mx = _mx()
    cards = []
    for k in range(12):
        cards.append({"name": f"Carta{k + 1}", "rect": mx.rect([0, 0], [170, 200]),
                      "components": [
                          {"type": "Panel", "color": "#FFFFFF", "radius": 18, "shadow": 6},
                          {"type": "Button", "onClick": [
                              {"target": f"Canvas/Cartas/Carta{k + 1}",
                               "component": "infoCartas_game2_2", "method": "clicouCarta",
                               "object": f"Canvas/Cartas/Carta{k + 1}"}]},
                          {"type": "infoCartas_game2_2", "parID": k // 2, "goID": k}],
                      "children": [
                          {"name": "Figura", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [-20, -20]},
                           "components": [{"type": "Image", "sprite": "carta-costas",
                                           "preserveAspect": True, "raycastTarget": False}]},
                          {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [-24, 0]},
                           "components": [{"type": "Text", "style": "heading", "text": "",
                                           "fontSize": 32, "alignment": "middle-center",
                                           "wrap": False, "shrinkToFit": True,
                                           "minFontSize": 20}]}]})
    area = [
        mx.text("Dica", [0, 226], [1100, 44],
                "Look at the cards for ten seconds, then find the six pairs.", "body"),
        grid("Cartas", [0, -20], [1160, 430], [170, 200], [20, 20], 6, cards),
        # Above the right/wrong mark, which stands at the foot of a 16:9 window.
        mx.text("Regra", [0, -258], [1100, 50], content["rule"], "caption", fontSize=22),
    ]
    fields = {
        "type": "principal_game2_2",
        "infoCartas": [{"palavra": p["word"], "frente": p["picture"],
                        "som": word_clip(content, p["word"])} for p in content["pairs"]],
        "tocarSom": "Script", "somAcerto": "acerto", "somErro": "erro",
        "cartasTela": [f"Canvas/Cartas/Carta{k}" for k in range(1, 13)],
        "fundoEspera": "Canvas/fundoEspera",
        "costaCarta": "carta-costas", "frenteTexto": "carta-frente",
    }
    content = {**content, "controller_object": "Script"}
    return scene_of(content, fields, area + [blocker()])


# --- the bomb ---------------------------------------------------------------------------

def bomb_scene(content):
    mx = _mx()
    pairs = content["pairs"]
    rows = [110 - 78 * i for i in range(6)]
    pieces, targets = [], []
    for i in range(1, len(pairs) + 1):
        pieces.append({"name": f"Comeco{i}", "rect": mx.rect([-300, rows[i - 1]], [540, 66]),
                       "components": [
                           {"type": "Panel", "style": "secondary"},
                           {"type": "Game6_2ArrastarSoltar", "itemID": i - 1,
                            "scriptPrincipal": "Controle"},
                           {"type": "BoxShape2D", "trigger": True, "size": [300, 40]}],
                       "children": [mx.text("Label", [0, 0], [510, 60], "", "body",
                                            fontSize=24, shrinkToFit=True, minFontSize=16)]})
        targets.append({"name": f"Final{i}", "tag": "colisor",
                        "rect": mx.rect([300, rows[i - 1]], [540, 66]),
                        "components": [
                            {"type": "Panel", "color": "#FFFFFF", "radius": 14, "shadow": 0,
                             "borderWidth": 3, "borderColor": "#F2B84B"},
                            {"type": "BoxShape2D", "trigger": True, "size": [540, 66]},
                            {"type": "DropTarget"}],
                        "children": [mx.text("Label", [0, 0], [510, 60], "", "body",
                                             fontSize=24, shrinkToFit=True, minFontSize=16)]})
    area = [
        mx.picture("bomba", [-520, 216], [96, 96], "bomba"),
        {"name": "Relogio", "rect": mx.rect([-330, 216], [260, 70]),
         "components": [{"type": "Text", "style": "title", "text": "00:00:45",
                         "fontSize": 48, "alignment": "middle-left", "wrap": False}]},
        panel("Trilha", [220, 216], [640, 26], "#D9E4EC", 13),
        {"name": "Pavio", "rect": mx.rect([220, 216], [640, 26]),
         "components": [{"type": "Image", "color": "#FF9E1A", "fillMethod": "horizontal",
                         "fillAmount": 1, "raycastTarget": False}]},
        mx.text("Dica", [0, 160], [1100, 40],
                "Drag each beginning onto its ending before the bomb explodes.", "caption",
                fontSize=22),
        {"name": "Comecos", "rect": mx.full(), "children": pieces},
        {"name": "Finais", "rect": mx.full(), "children": targets},
        {"name": "Explosao", "active": False, "rect": mx.rect([-520, 216], [10, 10]),
         "components": [{"type": "ParticleBurst", "count": 140, "lifetime": 1.6,
                         "speed": [250, 1100], "size": [20, 60], "gravity": [0, -500],
                         "colors": ["#FFD23F", "#FF9E1A", "#E0401E", "#B02418", "#5A5A5A"],
                         "raycastTarget": False}]},
        mx.text("Mensagem", [0, -60], [900, 90], "", "title", active=False, fontSize=52),
        blocker("telaBloqueio", active=True),
        # The start card covers the empty sentence boxes until the clock starts.
        card("btStart", [0, -70], [760, 390], [
            mx.picture("Figura", [0, 125], [90, 90], "bomba"),
            mx.text("Titulo", [0, 45], [680, 54], "Beat the bomb!", "title", fontSize=40),
            mx.text("Texto", [0, -30], [680, 80], content["instruction"], "body", fontSize=24),
            button("BtnStart", [0, -135], [320, 80], "Start the clock", [call("comecaJogo")],
                   style="Button", font=30)]),
    ]
    fields = {
        "type": "Game6_2",
        "exercicio": {"Arrastaveis": [f"Canvas/Comecos/Comeco{i}" for i in range(1, 7)],
                      "Colisores": [f"Canvas/Finais/Final{i}" for i in range(1, 7)],
                      "ComecoFrase": [p[0] for p in pairs],
                      "FinalFrase": [p[1] for p in pairs]},
        "relogio": "Canvas/Relogio", "telaBloqueio": "Canvas/telaBloqueio",
        "sons": ["acerto", "erro"], "apito": "apito", "explosao": "explosao",
        "defuse": "defuse", "particulaExplosao": "Canvas/Explosao",
        "bomba": "Canvas/bomba", "btStart": "Canvas/btStart", "pavio": "Canvas/Pavio",
        "mensagem": "Canvas/Mensagem",
    }
    return scene_of(content, fields, _bind(area, "Game6_2"))


def scene(content, kit=None):  # noqa: ARG001 (the helpers come from _mx())
    return {"animals": animals_scene, "crime": crime_scene, "memory": memory_scene,
            "bomb": bomb_scene}[content["layout"]](content)

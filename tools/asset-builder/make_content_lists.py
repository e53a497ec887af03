"""Scenes of the content-list and picture-game layouts (lumira_assets/content_lists.py).

make_exercises.py calls scene(content, kit) for a content file of one of these layouts,
kit being make_exercises itself: the shared pieces (rectangles, texts, the exercise bar,
the blocker) are its own.
"""

from lumira_assets import content_lists as cl

mx = None  # make_exercises, given by scene()

ANSWER_X = 250
ENTRY_FROM_X = 1500  # answer buttons slide in from beyond the right edge
GREEN, RED = "#23864E", "#C0392B"


def card():
    return {"name": "Cartao", "rect": mx.rect([0, -40], [1180, 560]),
            "components": [{"type": "Panel", "style": "card"}]}


def marks():
    """The right and wrong marks a pressed answer shows (hidden until then)."""
    def mark(name, glyph, color):
        return {"name": name, "active": False,
                "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                         "anchoredPosition": [-14, 0], "sizeDelta": [56, 56]},
                "components": [{"type": "Text", "style": "heading", "text": glyph,
                                "fontSize": 44, "color": color, "alignment": "middle-center",
                                "wrap": False}]}
    return [mark("Acertou", "\u2713", GREEN), mark("Errou", "\u2717", RED)]


def answer_button(i, pos, size, controller):
    """Answer button i: VerificaAcerto(i); it slides in each time it is shown."""
    entrance = {"type": "KroTween", "posicao": {
        "ativo": True, "doEstadoAtual": False, "eRect": True,
        "inicio": [ENTRY_FROM_X, pos[1], 0], "destino": [pos[0], pos[1], 0],
        "tempo": 0.35, "espera": 0.06 * i, "tipo": "easeOutBack"}}
    return {"template": "Ui/SecondaryButton", "name": f"Resposta{i + 1}",
            "rect": mx.rect(pos, size),
            "components": [entrance],
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": "", "fontSize": 32}},
                          mx.on_click("Controle", controller, "VerificaAcerto", int=i)],
            "children": marks()}


def replay(name, pos, method, controller, label="Listen again"):
    return {"template": "Ui/Button", "name": name, "rect": mx.rect(pos, [260, 64]),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": label, "fontSize": 26}},
                          mx.on_click("Controle", controller, method)]}


def frame(pos, size):
    return {"name": "Moldura", "rect": mx.rect(pos, size),
            "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 24, "shadow": 0,
                            "borderWidth": 3, "borderColor": "#D6ECFB",
                            "raycastTarget": False}]}


def raw_picture(name, pos, texture):
    return {"name": name, "rect": mx.rect(pos, [256, 256]),
            "components": [{"type": "RawImage", "texture": texture, "raycastTarget": False}]}


def scene_of(content, board, fields, blocker=False):
    canvas = [
        {"name": "Fundo", "rect": mx.full(),
         "components": [{"type": "Panel", "color": mx.SKY, "radius": 0,
                         "raycastTarget": False}]},
        card(),
        *board,
    ]
    if blocker:
        canvas.append({"template": "Ui/Blocker", "name": "fundoEspera", "active": False,
                       "overrides": [{"component": "Panel",
                                      "fields": {"color": "#FFFFFF00"}}]})
    # Over the blocker: the student can read the instruction or quit at any time.
    canvas.append({"template": "BarraFixa",
                   "overrides": [{"path": "Tema", "component": "Text",
                                  "fields": {"text": content["theme"]}}]})
    return {"name": content["scene"], "objects": [
        {"name": "Controle", "components": [fields,
                                            {"type": "AudioSource", "playOnAwake": False}]},
        {"name": "GC", "components": [{"type": "Animacoes"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": canvas},
    ]}


# --- "board" ---

def board_scene(content):
    controller = content["controller"]
    spoken = controller in cl.SPOKEN_BOARDS
    turns = content["turns"]
    buttons = 3 if spoken else 2
    ys = [110, -10, -130] if spoken else [40, -100]
    board = []
    if controller != "Game8_1_Principal":
        board += [frame([-300, -40], [340, 340]),
                  raw_picture("ImagemResp" if spoken else "Imagem", [-300, -40],
                              turns[0]["picture"])]
    else:
        board += [frame([-300, -40], [340, 340]),
                  mx.picture("Ouvir", [-300, -10], [200, 200], "som-ligado"),
                  mx.text("Dica", [-300, -160], [320, 50], "Listen to the question.",
                          "caption")]
    if spoken:
        board.append(replay("BtnRepete", [-300, -255], "RepeteSom", controller))
        board.append(mx.text("Pergunta", [ANSWER_X, 195], [560, 50],
                             "Choose the right answer.", "heading"))
    else:
        board.append({"name": "Titulo", "rect": mx.rect([0, 175], [1100, 70]),
                      "components": [{"type": "Text", "style": "heading", "text": "",
                                      "fontSize": 36, "alignment": "middle-center",
                                      "wrap": True}]})
    board += [answer_button(i, [ANSWER_X, ys[i]], [520, 96], controller)
              for i in range(buttons)]
    paths = [f"Canvas/Resposta{i + 1}" for i in range(buttons)]
    fields = {"type": controller, "GuardaBotao": paths, "SomAcerto": "acerto",
              "SomErro": "erro", "PreencheLista": [board_record(content, n, t)
                                                   for n, t in enumerate(turns, start=1)]}
    if spoken:
        fields["BtnRepete"] = "Canvas/BtnRepete"
    if controller == "Game3_1_Principal":
        fields["ImagemResp"] = "Canvas/ImagemResp"
    if controller == "Game9_2_Principal":
        fields.update({"Imagem": "Canvas/Imagem", "Titulo": "Canvas/Titulo"})
    return scene_of(content, board, fields)


def board_record(content, n, turn):
    answers = [a[0] for a in cl.answers(turn)]
    if content["controller"] == "Game9_2_Principal":
        return {"NomeRodada": turn.get("name", f"ex{n}"),
                "Pergunta": turn["question"].replace(cl.GAP, mx.GAP_SHOWN),
                "Respostas": answers, "RespostaCorreta": turn["right"],
                "Imagem": turn["picture"]}
    record = {"NomeRodada": turn.get("name", f"ex{n}"), "Pergunta": turn["say"],
              "Resposta": answers, "RespCorreta": turn["right"],
              "AudioPergunta": cl.clip_name(content, n, "prompt")}
    if turn.get("picture"):
        record["Imagem"] = turn["picture"]
    return record


# --- "sentence" ---

def sentence_scene(content):
    controller = content["controller"]
    grid = {"type": "GridLayoutGroup", "cellSize": [150, 72], "spacing": [12, 14],
            "constraint": "flexible", "childAlignment": "middle-center"}
    board = [
        mx.text("Pergunta", [120, 190], [760, 50], "Listen and build the sentence.",
                "heading"),
        replay("BtnRepeteAudio", [-420, 190], "RepeteSom", controller),
        {"name": "Faixa", "rect": mx.rect([0, 40], [1120, 190]),
         "components": [{"type": "Panel", "color": "#F3F9FE", "radius": 20, "shadow": 0,
                         "raycastTarget": False}]},
        {"name": "PecasEncaixa", "rect": mx.rect([0, 40], [1100, 170]),
         "components": [dict(grid)]},
        mx.text("Dica", [0, -95], [900, 40], "Drag the words into the boxes, in order.",
                "caption"),
        {"name": "Pecas", "rect": mx.rect([0, -200], [1100, 170]),
         "components": [dict(grid)]},
    ]
    records = []
    for n, turn in enumerate(content["turns"], start=1):
        words = cl.sentence_words(turn["sentence"])
        clip = cl.clip_name(content, n)
        records.append({"NomeRodada": turn.get("name", f"ex{n}"), "PrimeiroAudio": clip,
                        "RespEmbaralhada": words, "RespCorreta": "|".join(words),
                        "AudioFinal": clip})
    fields = {"type": controller, "PreencheLista": records, "SomAcerto": "acerto",
              "SomErro": "erro", "PecaArrasta": "Exercicios/PecaPalavra",
              "ColisorPeca": "Exercicios/EncaixePalavra",
              "BtnRepeteAudio": "Canvas/BtnRepeteAudio"}
    return scene_of(content, board, fields)


# --- "pictures" ---

def picture_button(name, pos, size, sprite, caption, clicks):
    return {"template": "Ui/SecondaryButton", "name": name, "tag": "randomizar",
            "rect": mx.rect(pos, size),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": caption, "fontSize": 26, "wrap": True}},
                          {"path": "Label", "component": "RectTransform",
                           "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                      "pivot": [0.5, 0], "anchoredPosition": [0, 8],
                                      "sizeDelta": [-24, 44]}},
                          {"component": "Button", "fields": {"onClick": clicks}}],
            "children": [mx.picture("Figura", [0, 22], [size[1] - 80, size[1] - 80],
                                    sprite)]}


def call(method, **arg):
    return {"target": "Controle", "component": "Game9Lum1", "method": method, **arg}


def listen_pictures_scene(content):
    """Game9Lum1: one row of pictures for every turn; turn d asks for picture d."""
    turns = content["turns"]
    places = [[x, y] for y in (20, -200) for x in (-360, 0, 360)]
    pictures = []
    for d, turn in enumerate(turns):
        caption, sprite, _ = cl.answers(turn)[0]
        pictures.append(picture_button(f"Figura{d + 1}", places[d % len(places)], [300, 200],
                                       sprite, caption,
                                       [call("setaIdImg", int=d), call("testarAcerto")]))
    rounds = [{"name": f"ex{d + 1}", "active": False, "children": [
        {"name": "rodadaId", "components": [{"type": "Game9_SetaID", "idDaRodada": d}]}]}
        for d in range(len(turns))]
    board = [
        mx.text("Pergunta", [120, 190], [760, 50], content["question"], "heading"),
        {"template": "Ui/Button", "name": "btnRepetir", "rect": mx.rect([-420, 190], [220, 64]),
         "overrides": [{"path": "Label", "component": "Text",
                        "fields": {"text": "Listen", "fontSize": 26}},
                       mx.on_click("Controle", "Game9Lum1", "tocarPergunta")]},
        {"name": "Figuras", "rect": mx.full(), "children": pictures},
        {"name": "Exercicios", "rect": mx.full(), "children": rounds},
    ]
    fields = {"type": "Game9Lum1",
              "exercicios": [f"Canvas/Exercicios/ex{d + 1}" for d in range(len(turns))],
              "ex1": [f"Canvas/Figuras/Figura{d + 1}" for d in range(len(turns))],
              "acPerg": [cl.clip_name(content, d + 1, "prompt") for d in range(len(turns))],
              "tocador": "Controle", "acAcerto": "acerto", "acErro": "erro",
              "fundoEspera": "Canvas/fundoEspera"}
    return scene_of(content, board, fields, blocker=True)


def read_pictures_scene(content):
    """Game1Lum1: a sentence and three pictures per turn; the right one calls acertou."""
    turns = []
    for n, turn in enumerate(content["turns"], start=1):
        children = [mx.text("Frase", [0, 190], [1080, 60], turn["sentence"], "heading",
                            fontSize=36)]
        for k, (caption, sprite, right) in enumerate(cl.answers(turn)):
            method = "acertou" if right else "errou"
            children.append(picture_button(
                f"Resposta{k + 1}", [(k - 1) * 340, -60], [300, 300], sprite, caption,
                [{"target": "Controle", "component": "Game1Lum1", "method": method}]))
        turns.append({"name": f"ex{n}", "active": False, "rect": mx.full(),
                      "children": children})
    fields = {"type": "Game1Lum1",
              "exercicios": [f"Canvas/Exercicios/{t['name']}" for t in turns],
              "tocador": "Controle", "acAcerto": "acerto", "acErro": "erro",
              "fundoEspera": "Canvas/fundoEspera"}
    for n in range(1, min(len(turns), 8) + 1):
        fields[f"ex{n}"] = [f"Canvas/Exercicios/ex{n}/Resposta{k}" for k in (1, 2, 3)]
    board = [{"name": "Exercicios", "rect": mx.full(), "children": turns}]
    return scene_of(content, board, fields, blocker=True)


def scene(content, kit):
    global mx
    mx = kit
    if content["layout"] == "board":
        return board_scene(content)
    if content["layout"] == "sentence":
        return sentence_scene(content)
    if content["controller"] == "Game9Lum1":
        return listen_pictures_scene(content)
    return read_pictures_scene(content)

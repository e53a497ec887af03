"""Content and scenes of the falling, floating and balloon games, and their listening game.

Their content files live beside the others in assets/content/ and follow the same course
standard (one row per turn, what a teacher reviews); course_content hands the layouts
below to this module, and make_exercises.py builds their scenes with scene(content, kit)
(kit: its layout helpers rect, text, picture, on_click, full, SKY).

Layouts:
- "two-sentences" (controller Script): each turn is a spoken line ("say") and two
  sentences ("sentences": [A, B]) of which "right" (0 or 1) says what the line means.

    {"scene": "Practice_Listening", "controller": "Script", "layout": "two-sentences",
     "practice": {"picture": "pratica-listening"}, "theme": "...", "instruction": "...",
     "turns": [{"say": "It rained all day, so I stayed at home.",
                "sentences": ["I went to the beach.", "I didn't go to the beach."],
                "right": 1}, ...]}

- "float-words" (controller principal20): each turn is a sentence with one gap "___"
  and its right word ("right"); the words of all turns are the answers, four other ones
  drifting beside the right one. The completed sentence is spoken after a right answer.
  A row that the app's own data fixes is marked "given": it is used as it stands, even
  where it is longer than the checklist asks.

    {"scene": "Game20", "controller": "principal20", "layout": "float-words",
     "course": {"lesson": 10, "task": 2}, "theme": "...", "instruction": "...",
     "turns": [{"sentence": "If everybody ___, we could finish it in time.",
                "right": "pitched in", "given": true}, ...]}

- "balloon" (controller Game16): each turn is a five-word sentence ending in "." that a
  person ("picture") says; its words become the pieces to drag into the speech balloon,
  and the sentence is spoken after a right answer.

    {"scene": "Game18", "controller": "Game16", "layout": "balloon", ...,
     "turns": [{"picture": "ex-woman", "sentence": "I always order orange juice."}, ...]}

- "hangman" (controller ScriptPrincipal_Hangman): each turn is a phrase ("phrase", a
  phrasal verb) and its hint ("hint", with "***" where the phrase goes). The layout holds
  a first word of at most 12 letters and a second word of at most 11, one space between.

- "clouds" (controllers Jogar_Game7_1 and Validar_Game7_1): each turn is a situation
  ("situation") and three "I wish" answers, the right one first ("right", "wrong": two).

- "catch" (controllers Principal_Game10_2 and Colisor_Game10_2): fifteen short phrases
  ("phrase") that fall, each of which goes with the scene's key word ("key") or not
  ("goes"): ten go, five don't. They are shown as they stand, without the key word.

    {"scene": "Practice_Catch", "controller": "Principal_Game10_2", "layout": "catch",
     "key": "game", ..., "turns": [{"phrase": "win a", "goes": true}, ...]}

- "picture-pairs" (controller Principal_Game7_2): each turn is a picture ("picture") and
  the sentence that describes it ("sentence"); the student pairs them up.

    {"scene": "Practice_Injuries", "controller": "Principal_Game7_2",
     "layout": "picture-pairs", ..., "turns": [{"picture": "ex-injury-elbow",
     "sentence": "I hit my elbow really hard on a door last night and now it hurts."}, ...]}

Spoken lines are synthesized like every other (clip "<scene>-exN").
"""

import re

LAYOUTS = ("two-sentences", "float-words", "balloon", "hangman", "clouds", "catch",
           "picture-pairs")
TURNS = {"two-sentences": 8, "float-words": 10, "balloon": 10, "hangman": 8, "clouds": 6,
         "catch": 15, "picture-pairs": 8}
CATCH_GO = 10  # of the fifteen phrases, the ones that go with the key word
BALLOON_WORDS = 5
GAP = "___"
BLANK = "_" * 14  # the blank as the sentence shows it
WORD_RE = re.compile(r"[^\W\d_]+(?:['\u2019-][^\W\d_]+)*")


def _words(text):
    return WORD_RE.findall(re.sub(r"\w*\d\w*", " ", text))


def clip_name(content, n):
    return f"{content['scene']}-ex{n}"


def complete(turn):
    return turn["sentence"].replace(GAP, turn["right"])


def spoken_lines(content):
    """(clip name, text) of every line the scene speaks."""
    out = []
    for n, t in enumerate(content.get("turns", []), start=1):
        if content.get("layout") == "float-words" and t.get("sentence") and t.get("right"):
            out.append((clip_name(content, n), complete(t)))
        elif content.get("layout") == "balloon" and t.get("sentence"):
            out.append((clip_name(content, n), t["sentence"]))
        elif t.get("say"):
            out.append((clip_name(content, n), t["say"]))
    return out


def texts(content):
    """Every text a student reads or hears, for the spell check."""
    out = [content.get("theme", ""), content.get("instruction", "")]
    for t in content.get("turns", []):
        out += [t.get("say", ""), t.get("sentence", "").replace(GAP, " "), t.get("right", "")]
        out += list(t.get("sentences", [])) + [t.get("phrase", ""), t.get("hint", "")]
        out += [t.get("situation", "")] + list(t.get("wrong", [])) + [t.get("phrase", "")]
        if content.get("layout") == "picture-pairs":
            out.append(t.get("sentence", ""))
    return [t for t in out if isinstance(t, str) and t]


def _two_sentences_problems(at, turn):
    out = []
    pair = turn.get("sentences")
    if not (isinstance(pair, list) and len(pair) == 2 and all(isinstance(s, str) for s in pair)):
        return [f"{at}: needs two 'sentences'"]
    if turn.get("right") not in (0, 1):
        out.append(f"{at}: 'right' is 0 or 1, the sentence that says what is heard")
    if pair[0].strip().lower() == pair[1].strip().lower():
        out.append(f"{at}: the two sentences are the same")
    for s in pair:
        if not 5 <= len(_words(s)) <= 14:
            out.append(f"{at}: a sentence has 5 to 14 words: {s!r}")
    if not turn.get("say"):
        out.append(f"{at}: needs the spoken line 'say'")
    return out


def _float_words_problems(at, turn):
    out = []
    s, right = turn.get("sentence", ""), turn.get("right")
    if not isinstance(right, str) or not right:
        return [f"{at}: needs its 'right' word"]
    if s.count(GAP) != 1:
        out.append(f"{at}: the sentence needs exactly one gap {GAP!r}")
    if not turn.get("given") and not 5 <= len(_words(complete(turn))) <= 14:
        out.append(f"{at}: a sentence has 5 to 14 words")
    return out


def _balloon_problems(at, turn):
    s = turn.get("sentence", "")
    out = []
    if not s.endswith(".") or len(s[:-1].split()) != BALLOON_WORDS or "  " in s:
        out.append(f"{at}: a balloon sentence is {BALLOON_WORDS} words and a full stop")
    if not turn.get("picture"):
        out.append(f"{at}: needs the 'picture' of who says it")
    return out


def _hangman_problems(at, turn):
    phrase, hint = turn.get("phrase", ""), turn.get("hint", "")
    out = []
    words = phrase.split(" ")
    if len(words) > 2 or "" in words or not all(w.isalpha() and w.isascii() for w in words):
        out.append(f"{at}: a phrase is one or two words of letters A to Z, one space between")
    elif len(words) == 2 and (len(words[0]) > 12 or len(words[1]) > 11):
        out.append(f"{at}: the first word fits 12 letters and the second 11")
    if "***" not in hint:
        out.append(f"{at}: the hint marks the phrase's place with '***'")
    elif not 5 <= len(_words(hint.replace("***", phrase))) <= 14:
        out.append(f"{at}: a hint has 5 to 14 words")
    return out


def _clouds_problems(at, turn):
    answers = [turn.get("right", "")] + list(turn.get("wrong", []))
    out = []
    if len(answers) != 3 or not all(isinstance(a, str) and a for a in answers):
        return [f"{at}: a situation has a right answer and two wrong ones"]
    if len({a.lower() for a in answers}) != 3:
        out.append(f"{at}: an answer is listed twice")
    for text in [turn.get("situation", "")] + answers:
        if not turn.get("given") and not 5 <= len(_words(text)) <= 14:
            out.append(f"{at}: a sentence has 5 to 14 words: {text!r}")
    return out


def _catch_problems(at, turn):
    phrase = turn.get("phrase")
    out = []
    if not isinstance(phrase, str) or not phrase.strip() or len(phrase) > 14:
        out.append(f"{at}: a falling phrase is one to three short words (14 letters at most)")
    if not isinstance(turn.get("goes"), bool):
        out.append(f"{at}: 'goes' says whether the phrase goes with the key word")
    return out


def _pairs_problems(at, turn):
    out = []
    if not turn.get("picture"):
        out.append(f"{at}: needs the 'picture' its sentence describes")
    s = turn.get("sentence", "")
    if not turn.get("given") and not 5 <= len(_words(s)) <= 14:
        out.append(f"{at}: a sentence has 5 to 14 words: {s!r}")
    return out


def _pairs_content_problems(where, content):
    out = []
    for key in ("picture", "sentence"):
        values = [t.get(key) for t in content["turns"]]
        if len(set(values)) != len(values):
            out.append(f"{where}: a {key} is used by two turns")
    return out


def _catch_content_problems(where, content):
    turns = content["turns"]
    out = []
    if not content.get("key"):
        out.append(f"{where}: needs the 'key' word the phrases go with")
    phrases = [str(t.get("phrase", "")).lower() for t in turns]
    if len(set(phrases)) != len(phrases):
        out.append(f"{where}: a phrase falls twice")
    if sum(1 for t in turns if t.get("goes") is True) != CATCH_GO:
        out.append(f"{where}: {CATCH_GO} of the phrases go with the key word, the rest don't")
    return out


def problems(content):
    """What breaks the course standard in a content file of these layouts."""
    where = content.get("_file", content.get("scene", "content"))
    layout = content["layout"]
    out = []
    turns = content["turns"]
    if len(turns) < TURNS[layout]:
        out.append(f"{where}: {content['controller']} plays {TURNS[layout]} turns; "
                   f"the file has {len(turns)}")
    check = {"two-sentences": _two_sentences_problems,
             "float-words": _float_words_problems, "balloon": _balloon_problems,
             "hangman": _hangman_problems, "clouds": _clouds_problems,
             "catch": _catch_problems, "picture-pairs": _pairs_problems}[layout]
    for n, turn in enumerate(turns, start=1):
        out += check(f"{where}: turn {n}", turn)
    if layout == "clouds":
        out = [p for p in out if "needs its 'right' word" not in p]
    if layout == "catch":
        out += _catch_content_problems(where, content)
    if layout == "picture-pairs":
        out += _pairs_content_problems(where, content)
    if layout == "float-words":
        words = [t.get("right", "").lower() for t in turns]
        if len(set(words)) != len(words):
            out.append(f"{where}: a word is the answer of two sentences")
    given = {clip_name(content, n) for n, t in enumerate(turns, start=1) if t.get("given")}
    for name, line in spoken_lines(content):
        if name not in given and len(_words(line)) > 12:
            out.append(f"{where}: {name}: a spoken line has at most 12 words: {line!r}")
    return out


# --- Scenes ---

def _wide(y, height, margin):
    """A rectangle as wide as its parent less margin, at height y: fits 4:3 and 16:9 alike."""
    return {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [0, y],
            "sizeDelta": [-margin, height]}


def _card(kit):
    return {"name": "Cartao", "rect": kit.full(),
            "components": [{"type": "Panel", "style": "card"}]}


def _sentence_button(kit, name, pos, letter, arg, controller):
    return {"template": "Ui/SecondaryButton", "name": name,
            "rect": _wide(pos[1], 104, 140),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": "", "fontSize": 32, "wrap": True,
                                      "alignment": "middle-left"}},
                          {"path": "Label", "component": "RectTransform",
                           "fields": {"sizeDelta": [-150, 0], "anchoredPosition": [50, 0]}},
                          kit.on_click("Controle", controller, "Checa", int=arg)],
            "children": [{"name": "Letra", "rect": kit.rect([-440, 0], [72, 72]),
                          "components": [{"type": "Panel", "color": "#D6ECFB", "radius": 36,
                                          "shadow": 0, "raycastTarget": False}],
                          "children": [kit.text("Texto", [0, 0], [72, 72], letter, "heading",
                                                fontSize=36, color="#1F5F8B")]}]}


def _two_sentences_scene(content, kit):
    turns = content["turns"]
    n = len(turns)
    controller = {
        "type": "Script",
        "alternativas": [{"A": t["sentences"][0], "B": t["sentences"][1]} for t in turns],
        "corretas": [t["sentences"][t["right"]] for t in turns],
        "Audios": [clip_name(content, i) for i in range(1, n + 1)],
        "BtnTxtA": "Canvas/Quadro/BtnTxtA", "BtnTxtB": "Canvas/Quadro/BtnTxtB",
        "BtnAudio": "Canvas/Quadro/BtnAudio", "SonsAcertoErro": ["acerto", "erro"],
    }
    board = {"name": "Quadro", "rect": _wide(-40, 560, 100), "children": [
        _card(kit),
        kit.text("Pergunta", [0, 215], [1000, 60],
                 "Which sentence says what you heard?", "heading"),
        {"template": "Ui/Button", "name": "BtnAudio", "rect": kit.rect([0, 110], [300, 84]),
         "overrides": [{"path": "Label", "component": "Text",
                        "fields": {"text": "Listen again", "fontSize": 28}},
                       {"path": "Label", "component": "RectTransform",
                        "fields": {"sizeDelta": [-80, 0], "anchoredPosition": [30, 0]}},
                       kit.on_click("Controle", "Script", "ChamaTocaSom")],
         "children": [kit.picture("Icone", [-108, 0], [48, 48], "som-ligado")]},
        _sentence_button(kit, "BtnTxtA", [0, -30], "A", 0, "Script"),
        _sentence_button(kit, "BtnTxtB", [0, -160], "B", 1, "Script"),
    ]}
    return controller, [board], "Controle"


WORD_SLOTS = [(-330, 470), (330, 470), (-420, 340), (0, 400), (420, 340)]


def _floating_word(kit, n, pos):
    return {"name": f"Palavra{n}", "rect": kit.rect(list(pos), [260, 72]),
            "components": [{"type": "Panel", "style": "secondary"},
                           {"type": "Apoio20", "p": "Script"},
                           {"type": "BoxShape2D", "trigger": True, "size": [260, 72]}],
            "children": [{"name": "Label", "rect": kit.full(),
                          "components": [{"type": "Text", "style": "buttonSecondary",
                                          "text": "", "fontSize": 30,
                                          "alignment": "middle-center", "wrap": False}]}]}


def _float_words_scene(content, kit):
    turns = content["turns"]
    n = len(turns)
    controller = {
        "type": "principal20",
        "frases": [t["sentence"].replace(GAP, BLANK) for t in turns],
        "frasesCorretas": [complete(t) for t in turns],
        "alternativas": [t["right"] for t in turns],
        "corretas": [t["right"] for t in turns],
        "audios": [clip_name(content, i) for i in range(1, n + 1)],
        "somErro": "erro", "btnAudio": "Script",
        "Botoes": [f"Canvas/Palavras/Palavra{i}" for i in range(1, 6)],
        "texto": "Canvas/Espaco/Frase", "AreaDeDeriva": "Canvas/AreaDeDeriva",
        "Bloqueio": "Canvas/Bloqueio",
    }
    # The whole sentence card is the blank's drop area: a big, easy target.
    blank = {"name": "Espaco", "tag": "espaco", "rect": kit.rect([0, -230], [900, 190]),
             "components": [{"type": "Panel", "style": "card"},
                            {"type": "BoxShape2D", "trigger": True, "size": [900, 190]},
                            {"type": "DropTarget"}],
             "children": [kit.text("Frase", [0, 0], [850, 170], "", "heading",
                                   fontSize=34)]}
    children = [
        kit.text("Pergunta", [0, 240], [1000, 50],
                 "Drag the right words into the sentence.", "caption"),
        # Where the words' centres drift: clear of the bar above and the sentence below.
        # 200..1080 across at 1280 wide, as much less as a narrower window needs.
        {"name": "AreaDeDeriva", "rect": _wide(80, 260, 400)},
        blank,
        {"name": "Palavras", "rect": kit.full(),
         "children": [_floating_word(kit, i + 1, pos) for i, pos in enumerate(
             [(x, y - 360) for x, y in WORD_SLOTS])]},
        {"template": "Ui/Blocker", "name": "Bloqueio", "active": False,
         "overrides": [{"component": "Panel", "fields": {"color": "#FFFFFF00"}}]},
    ]
    return controller, children, "Script"


def _locked(click):
    """A button override that also starts the button not interactable."""
    click["fields"]["interactable"] = False
    return click


PIECE_X = [-370, -185, 0, 185, 370]


def _piece(kit, n, x, word):
    return {"name": f"Palavra{n}", "tag": "randomizar",
            "rect": kit.rect([x, -130], [170, 70]),
            "components": [{"type": "Panel", "style": "secondary"},
                           {"type": "Game16Drag", "script": "script"},
                           {"type": "BoxShape2D", "trigger": True, "size": [170, 70]}],
            "children": [{"name": "Label", "rect": kit.full(),
                          "components": [{"type": "Text", "style": "buttonSecondary",
                                          "text": word, "fontSize": 28,
                                          "alignment": "middle-center", "wrap": False}]}]}


def _balloon_turn(kit, n, turn):
    words = turn["sentence"][:-1].split()
    balloon = {"name": "Balao", "tag": "colisor", "rect": kit.rect([110, 100], [640, 150]),
               "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 60, "shadow": 6,
                               "borderWidth": 3, "borderColor": "#8CC8F0"},
                              {"type": "BoxShape2D", "trigger": True, "size": [640, 150]},
                              {"type": "DropTarget"}],
               "children": [
                   {"name": "Ponta", "rect": kit.rect([-300, -50], [44, 44]),
                    "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 22,
                                    "shadow": 0, "borderWidth": 3,
                                    "borderColor": "#8CC8F0", "raycastTarget": False}]},
                   kit.text("textoBalao", [0, 0], [600, 130], "", "heading", fontSize=36)]}
    return {"name": f"ex{n}", "active": False, "rect": kit.full(), "children": [
        kit.picture("Pessoa", [-360, 60], [220, 220], turn["picture"]),
        balloon,
        kit.text("comparaTexto", [0, 0], [600, 60], turn["sentence"], active=False),
        *[_piece(kit, i + 1, x, w) for i, (x, w) in enumerate(zip(PIECE_X, words))],
    ]}


def _balloon_scene(content, kit):
    turns = content["turns"]
    n = len(turns)
    controller = {
        "type": "Game16",
        "rodadas": [f"Canvas/Quadro/Exercicios/ex{i}" for i in range(1, n + 1)],
        "Audios": [clip_name(content, i) for i in range(1, n + 1)],
        "acAcerto": "acerto", "acErro": "erro", "tocador": "script",
        "fundoEspera": "Canvas/fundoEspera",
    }
    board = {"name": "Quadro", "rect": _wide(-40, 560, 100), "children": [
        _card(kit),
        kit.text("Pergunta", [0, 230], [900, 50],
                 "Drag the words into the speech bubble in the right order.", "caption"),
        {"name": "Exercicios", "rect": kit.full(),
         "children": [_balloon_turn(kit, i, t) for i, t in enumerate(turns, start=1)]},
        # Clear and Check stand above the right/wrong mark at the foot of a 16:9 window.
        {"template": "Ui/SecondaryButton", "name": "BtnClear",
         "rect": kit.rect([-120, -212], [200, 60]),
         "overrides": [{"path": "Label", "component": "Text",
                        "fields": {"text": "Clear", "fontSize": 26}},
                       kit.on_click("script", "Game16", "botaoClear")]},
        {"template": "Ui/Button", "name": "btTestaAcerto",
         "rect": kit.rect([120, -212], [200, 60]),
         "overrides": [{"path": "Label", "component": "Text",
                        "fields": {"text": "Check", "fontSize": 26}},
                       _locked(kit.on_click("script", "Game16", "testaAcerto"))]},
    ]}
    blocker = {"template": "Ui/Blocker", "name": "fundoEspera", "active": False,
               "overrides": [{"component": "Panel", "fields": {"color": "#FFFFFF00"}}]}
    return controller, [board, blocker], "script"


FIELD_W = 54
ALPHABET = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + ["-"]
# The figure, drawn a part a wrong letter: (name, position, size, radius).
FIGURE = [("Base", [0, -95], [150, 12], 6), ("Poste", [-55, 0], [12, 200], 6),
          ("Viga", [0, 95], [120, 12], 6), ("Corda", [50, 70], [6, 40], 3),
          ("Cabeca", [50, 30], [44, 44], 22), ("Corpo", [50, -20], [10, 60], 5),
          ("Pernas", [50, -62], [44, 30], 10)]


def _hangman_scene(content, kit):
    turns = content["turns"]
    fields = []
    for k in range(24):
        row, col = (0, k) if k < 13 else (1, k - 13)
        fields.append(kit.text(f"Campo{k}", [-90 - 6 * FIELD_W + col * FIELD_W, 80 - row * 75],
                               [FIELD_W - 6, 64], "_", "title", active=False, fontSize=44))
    letters = []
    for i, letter in enumerate(ALPHABET):
        row, col = divmod(i, 9)
        letters.append({"template": "Ui/SecondaryButton", "name": f"Letra{i}",
                        "rect": kit.rect([-90 - 4 * 84 + col * 84, -70 - row * 74], [76, 64]),
                        "overrides": [{"path": "Label", "component": "Text",
                                       "fields": {"text": letter, "fontSize": 30}},
                                      kit.on_click("Controle", "ScriptPrincipal_Hangman",
                                                   "clicouLetra", int=i)]})
    parts = [{"name": name, "active": False,
              "rect": kit.rect([round(v * 0.7) for v in pos], [round(v * 0.7) for v in size]),
              "components": [{"type": "Panel", "color": "#1F5F8B", "radius": radius,
                              "shadow": 0, "raycastTarget": False}]}
             for name, pos, size, radius in FIGURE]
    controller = {
        "type": "ScriptPrincipal_Hangman",
        "palavras": [t["phrase"] for t in turns], "dicas": [t["hint"] for t in turns],
        "letrasAlfabeto": [f"Canvas/Quadro/Letras/Letra{i}" for i in range(len(ALPHABET))],
        "txtCampos_GO": [f"Canvas/Quadro/Campos/Campo{k}" for k in range(24)],
        "Dica": "Canvas/Quadro/Dica",
        "PartesDaForca": [f"Canvas/Quadro/Forca/{p[0]}" for p in FIGURE],
        "ContaErros": "Canvas/Quadro/ContaErros", "PlayerSom": "Controle",
        "acAcerto": "acerto", "acErro": "erro",
    }
    board = {"name": "Quadro", "rect": _wide(-40, 560, 100), "children": [
        _card(kit),
        kit.text("Dica", [0, 205], [880, 110], "", "heading", fontSize=30),
        {"name": "Campos", "rect": kit.full(), "children": fields},
        {"name": "Letras", "rect": kit.full(), "children": letters},
        # Beside the first word's fields, clear of the hint and of the letters.
        {"name": "Forca", "rect": kit.rect([350, 75], [120, 155]), "children": parts},
        kit.text("ContaErros", [350, -12], [220, 30], "", "caption"),
    ]}
    return controller, [board], "Controle"


CLOUD_X = [-330, 0, 330]


def _clouds_scene(content, kit):
    turns = content["turns"]
    clouds = []
    for i, x in enumerate(CLOUD_X):
        clouds.append({"name": f"Nuvem{i}", "rect": kit.rect([x, 480], [310, 190]),
                       "components": [{"type": "Image", "sprite": "nuvem",
                                       "preserveAspect": False},
                                      {"type": "Button", "onClick": [
                                          {"target": "Controle", "component": "Validar_Game7_1",
                                           "method": "Clique", "int": i}]}],
                       "children": [kit.text("Texto", [0, -12], [250, 120], "", "heading",
                                             fontSize=22, color="#1F3B57")]})
    controller = {
        "type": "Jogar_Game7_1",
        "Nuvem": [f"Canvas/Nuvens/Nuvem{i}" for i in range(3)],
        "TextRespostas": [f"Canvas/Nuvens/Nuvem{i}/Texto" for i in range(3)],
        "TextPergunta": "Canvas/Situacao/Texto", "TextTempo": "Canvas/Tempo/Texto",
        "Relogio": "Canvas/Tempo",
        "Perguntas": [{"Situacao": t["situation"], "Respostas": [t["right"], *t["wrong"]]}
                      for t in turns],
        "Validar": "Controle",
    }
    validar = {"type": "Validar_Game7_1", "ScriptJogar": "Controle", "Orelha": "Controle",
               "SomAcerto": "acerto", "SomErro": "erro"}
    children = [
        # The clouds drop in from behind the situation, which stays readable meanwhile.
        {"name": "Nuvens", "rect": kit.full(), "children": clouds},
        # Clear of the exercise bar above.
        {"name": "Situacao", "rect": kit.rect([-60, 185], [820, 130]),
         "components": [{"type": "Panel", "style": "card"}],
         "children": [kit.text("Texto", [0, 0], [780, 110], "", "heading", fontSize=30)]},
        {"name": "Tempo", "rect": kit.rect([430, 185], [110, 110]),
         "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 55, "shadow": 6,
                         "borderWidth": 4, "borderColor": "#F5A623"}],
         "children": [kit.text("Texto", [0, 0], [100, 100], "", "title", fontSize=48)]},
    ]
    return [controller, validar], children, "Controle"


CATCH_BOXES = 5
CATCH_BOX = [230, 66]       # a falling word
BASKET = [270, 96]          # the catching box, centred this high above the screen's foot
BASKET_Y = 118
FLOOR_H = 40


def _falling_word(kit, i):
    # Off the top at first (450 above the middle of a 720-unit field anchored to the top).
    return {"name": f"Palavras{i}", "active": False,
            "rect": kit.rect([-440 + 220 * i, 450], CATCH_BOX),
            "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 33, "shadow": 6,
                            "borderWidth": 3, "borderColor": "#3E9FE0",
                            "raycastTarget": False},
                           {"type": "Body2D", "gravityScale": 5, "simulated": False,
                            "freezeRotation": True},
                           {"type": "BoxShape2D", "trigger": True, "size": CATCH_BOX},
                           {"type": "Colisor_Game10_2", "Script_Principal": "Canvas/Caixa"}],
            "children": [kit.text("Texto", [0, 0], [CATCH_BOX[0] - 20, CATCH_BOX[1] - 8], "",
                                  "heading", fontSize=30, color="#1D2B4F", wrap=False)]}


def _catch_scene(content, kit):
    turns = content["turns"]
    bottom = {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5]}
    basket = {"name": "Caixa", "rect": {**bottom, "anchoredPosition": [0, BASKET_Y],
                                        "sizeDelta": BASKET},
              "components": [
                  {"type": "Panel", "color": "#2277BE", "radius": 22, "shadow": 10},
                  {"type": "BoxShape2D", "size": BASKET},
                  {"type": "Principal_Game10_2",
                   "Palavras": [t["phrase"] for t in turns],
                   "PalavrasErradas": [t["phrase"] for t in turns if not t["goes"]],
                   "FundoPalavras": [f"Canvas/Palavras/Palavras{i}"
                                     for i in range(CATCH_BOXES)],
                   "EscritaPalavras": [f"Canvas/Palavras/Palavras{i}/Texto"
                                       for i in range(CATCH_BOXES)],
                   "Chao": "Canvas/Chao", "Orelha": "Canvas/Caixa",
                   "SomAcerto": "acerto", "SomErro": "erro"},
                  {"type": "AudioSource", "playOnAwake": False}],
              "children": [kit.picture("Cesta", [-88, 2], [64, 64], "cesta"),
                           kit.text("Chave", [36, 2], [170, BASKET[1] - 16], content["key"],
                                    "title", fontSize=40, color="#FFFFFF", wrap=False)]}
    floor = {"name": "Chao",
             "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                      "anchoredPosition": [0, 0], "sizeDelta": [0, FLOOR_H]},
             "components": [{"type": "Panel", "color": "#8FD17A", "radius": 0, "shadow": 0,
                             "raycastTarget": False},
                            {"type": "BoxShape2D", "size": [1600, FLOOR_H],
                             "offset": [0, FLOOR_H / 2]}]}
    children = [
        # The whole field takes a click: the basket glides to it.
        {"name": "Campo", "rect": kit.full(),
         "components": [{"type": "Panel", "color": "#FFFFFF00", "radius": 0, "shadow": 0},
                        {"type": "DropTarget"},
                        {"type": "AlcanceDaCaixa", "Caixa": "Canvas/Caixa"}]},
        {"name": "Pergunta",
         "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -100], "sizeDelta": [1000, 44]},
         "components": [{"type": "Text", "style": "caption", "alignment": "middle-center",
                         "wrap": True,
                         "text": f"Catch the words that go with \u201c{content['key']}\u201d."
                                 " Let the others fall."}]},
        floor,
        # A 720-unit field hung from the top: the words start just above the window.
        {"name": "Palavras",
         "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0.5],
                  "anchoredPosition": [0, -360], "sizeDelta": [1280, 720]},
         "children": [_falling_word(kit, i) for i in range(CATCH_BOXES)]},
        basket,
    ]
    return [], children, None


def _arrow(kit, name, x, y, sign, method, acao):
    return {"template": "Ui/SecondaryButton", "name": name, "rect": kit.rect([x, y], [110, 72]),
            "overrides": [{"path": "Label", "component": "Text",
                           "fields": {"text": sign, "fontSize": 44}},
                          kit.on_click("Controle", "Principal_Game7_2", method, string=acao)]}


def _pairs_scene(content, kit):
    turns = content["turns"]
    q = "Canvas/Quadro/"
    controller = {
        "type": "Principal_Game7_2",
        "Perguntas": [t["picture"] for t in turns], "Frases": [t["sentence"] for t in turns],
        "FundoPergunta": q + "Figura/Imagem", "TextResposta": q + "Frase/Texto",
        "Check": q + "Check", "Progresso": q + "Progresso",
        "SetaPerguntaMais": q + "FiguraMais", "SetaRespostaMais": q + "FraseMais",
        "SomAcerto": "acerto", "SomErro": "erro", "Orelha": "Controle",
    }
    # The card (1240 by 620) keeps a margin inside the board, so that where the board is
    # scaled down to the window's width the card still stands clear of its edges.
    card = {**_card(kit), "rect": {**kit.full(), "sizeDelta": [-40, -20]}}
    board = {"name": "Quadro", "rect": kit.rect([0, -40], [1280, 640]),
             "components": [{"type": "AspectFit", "maxScale": 1}], "children": [
        card,
        kit.text("Pergunta", [0, 262], [1100, 50],
                 "Find the sentence for each picture, then press Check.", "caption"),
        kit.text("Progresso", [0, 220], [400, 40], "", "heading", fontSize=26,
                 color="#2277BE"),
        {"name": "Figura", "rect": kit.rect([-330, 10], [360, 330]),
         "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 28, "shadow": 8,
                         "borderWidth": 3, "borderColor": "#D6ECFB",
                         "raycastTarget": False}],
         "children": [{"name": "Imagem", "rect": kit.rect([0, 0], [280, 280]),
                       "components": [{"type": "Image", "sprite": turns[0]["picture"],
                                       "preserveAspect": True, "raycastTarget": False}]}]},
        {"name": "Frase", "rect": kit.rect([250, 10], [600, 330]),
         "components": [{"type": "Panel", "color": "#FFFFFF", "radius": 28, "shadow": 8,
                         "borderWidth": 3, "borderColor": "#D6ECFB",
                         "raycastTarget": False}],
         "children": [kit.text("Texto", [0, 0], [540, 290], "", "heading", fontSize=34)]},
        _arrow(kit, "FiguraMenos", -420, -218, "\u2039", "MudaPerguntas", "menos"),
        _arrow(kit, "FiguraMais", -240, -218, "\u203A", "MudaPerguntas", "mais"),
        _arrow(kit, "FraseMenos", 160, -218, "\u2039", "MudaRespostas", "menos"),
        _arrow(kit, "FraseMais", 340, -218, "\u203A", "MudaRespostas", "mais"),
        {"template": "Ui/Button", "name": "Check", "rect": kit.rect([-40, -218], [200, 72]),
         "overrides": [{"path": "Label", "component": "Text",
                        "fields": {"text": "Check", "fontSize": 30}},
                       kit.on_click("Controle", "Principal_Game7_2", "ValidaResposta")]},
    ]}
    return controller, [board], "Controle"


BUILDERS = {"two-sentences": _two_sentences_scene, "float-words": _float_words_scene,
            "balloon": _balloon_scene, "hangman": _hangman_scene, "clouds": _clouds_scene,
            "catch": _catch_scene, "picture-pairs": _pairs_scene}
# A scene's own world: the falling words drift down slowly enough to read.
WORLDS = {"catch": {"name": "Mundo", "components": [{"type": "Gravity2D",
                                                      "gravity": [0, -12]}]}}


def scene(content, kit):
    """The scene of a content file of these layouts."""
    controller, children, holder = BUILDERS[content["layout"]](content, kit)
    controllers = controller if isinstance(controller, list) else [controller]
    canvas = [
        {"name": "Fundo", "rect": kit.full(),
         "components": [{"type": "Panel", "color": kit.SKY, "radius": 0,
                         "raycastTarget": False}]},
        *children,
        # Over the blocker and the game: the student can read the instruction or quit at
        # any time, during a feedback too.
        {"template": "BarraFixa",
         "overrides": [{"path": "Tema", "component": "Text",
                        "fields": {"text": content["theme"]}}]},
    ]
    objects = []
    if holder:
        objects.append({"name": holder, "components": [
            *controllers, {"type": "AudioSource", "playOnAwake": False}]})
    if content["layout"] in WORLDS:
        objects.append(WORLDS[content["layout"]])
    canvas_node = {"name": "Canvas", "components": [{"type": "Canvas"}], "children": canvas}
    if content["layout"] == "catch":
        # The whole 1280-unit width is the field on every window shape.
        canvas_node["components"] = [{"type": "Canvas", "fit": True}]
    objects.append(canvas_node)
    return {"name": content["scene"], "objects": objects}

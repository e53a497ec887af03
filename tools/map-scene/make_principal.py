"""Writes assets/scenes/Principal.json, the lesson map: the map picture, the route's
dashed flight paths, the eleven city buttons at their places on the picture, the medal
counter and the screen's buttons.

The dashes and pins follow the real coordinates through the projection the map picture
is drawn with (tools/asset-builder/lumira_assets/projection.py); the app's tests check
the pins against the app's own copy of it. Run it after changing the layout:
    python3 tools/map-scene/make_principal.py
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "asset-builder"))
from lumira_assets import projection  # noqa: E402

# Lesson, map label, latitude, longitude, where the label sits: (side, vertical shift).
CITIES = [
    (0, "Miami", 25.76, -80.19, ("right", 0)),
    (1, "Mexico City", 19.43, -99.13, ("left", 0)),
    (2, "Panama City", 8.98, -79.52, ("left", 4)),
    (3, "Bogota", 4.71, -74.07, ("right", 4)),
    (4, "Lima", -12.05, -77.04, ("left", 0)),
    (5, "Sao Paulo", -23.55, -46.63, ("right", 0)),
    (6, "Asuncion", -25.26, -57.58, ("left", -6)),
    (7, "Montevideo", -34.90, -56.16, ("right", -8)),
    (8, "Buenos Aires", -34.60, -58.38, ("right", 30)),
    (9, "Santiago", -33.45, -70.67, ("left", -4)),
    (10, "Bariloche", -41.13, -71.31, ("left", 4)),
]

NAVY = "#1D2B4F"
ROUTE = "#2277BE"
ROUTE_BASE = "#FFFFFFD9"
PILL_H = 30


def canvas(x, y):
    """Picture point (origin top-left, y down) to a position from the map's centre."""
    return [round(x - projection.WIDTH / 2, 1), round(projection.HEIGHT / 2 - y, 1)]


def city_point(c):
    return projection.project(c[2], c[3])


def rect(pos, size, **extra):
    return {"anchoredPosition": pos, "sizeDelta": size, **extra}


def panel(name, pos, size, color, radius, rotation=None, **extra):
    node = {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Panel", "color": color, "radius": radius,
                            "raycastTarget": False, **extra}]}
    if rotation is not None:
        node["rotation"] = [0, 0, round(rotation, 2)]
    return node


def curve(a, b, bend):
    """Points of a gently bowed flight path from a to b (picture coordinates)."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    cx, cy = (ax + bx) / 2 - dy * bend, (ay + by) / 2 + dx * bend
    steps = max(8, int(length))
    return [((1 - t) ** 2 * ax + 2 * (1 - t) * t * cx + t * t * bx,
             (1 - t) ** 2 * ay + 2 * (1 - t) * t * cy + t * t * by)
            for t in (i / steps for i in range(steps + 1))]


def dashes(prefix, points, dash, gap, width, color, trim=9.0):
    """Dashes laid along a polyline, leaving trim free at both ends (round pins sit there)."""
    cum = [0.0]
    for p, q in zip(points, points[1:]):
        cum.append(cum[-1] + math.hypot(q[0] - p[0], q[1] - p[1]))
    total = cum[-1]
    usable = total - 2 * trim
    if usable <= dash:
        starts = [trim + max(0.0, usable - dash) / 2]
        dash = min(dash, max(usable, 3.0))
    else:
        n = max(1, int((usable + gap) // (dash + gap)))
        spare = usable - (n * dash + (n - 1) * gap)
        starts = [trim + spare / 2 + k * (dash + gap) for k in range(n)]

    def at(s):
        for k in range(1, len(cum)):
            if cum[k] >= s:
                f = (s - cum[k - 1]) / max(cum[k] - cum[k - 1], 1e-9)
                p, q = points[k - 1], points[k]
                return p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f
        return points[-1]

    out = []
    for k, s in enumerate(starts):
        (x0, y0), (x1, y1) = at(s), at(s + dash)
        angle = -math.degrees(math.atan2(y1 - y0, x1 - x0))  # canvas y grows upward
        out.append(panel(f"{prefix}{k}", canvas((x0 + x1) / 2, (y0 + y1) / 2), [dash, width],
                         color, width / 2, rotation=angle))
    return out


def label_width(text):
    return round(len(text) * 9.6 + 50)


def bends():
    # Bow each leg to the seaward side so the paths read as flights, not borders.
    return {1: -0.18, 2: -0.2, 3: 0.25, 4: 0.15, 5: 0.18, 6: 0.2, 7: 0.2, 8: -0.6, 9: 0.16,
            10: -0.2}


def route(i):
    """The flight path into lesson i's city (from the previous city)."""
    a, b = city_point(CITIES[i - 1]), city_point(CITIES[i])
    return curve(a, b, bends()[i])


def start_route():
    miami = city_point(CITIES[0])
    return curve((miami[0] + 96, 16), miami, 0.12)


def city_button(c):
    lesson, label, _, _, (side, shift) = c
    width = label_width(label)
    px, py = city_point(c)
    gap = 12
    cx = px + (gap + width / 2 if side == "right" else -(gap + width / 2))
    cy = py + shift
    # From the pill's centre back to the city, for the decorations that sit on the city.
    back = [round(px - cx, 1), round(cy - py, 1)]
    badge_x = -width / 2 + PILL_H / 2
    number = {"name": "Numero", "rect": rect([badge_x, 0], [24, 24]),
              "components": [{"type": "Panel", "color": "#3E9FE0", "radius": 12,
                              "raycastTarget": False}],
              "children": [{"name": "Texto", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                        "sizeDelta": [0, 0]},
                            "components": [{"type": "Text", "text": str(lesson), "fontSize": 15,
                                            "bold": True, "color": "#FFFFFF",
                                            "alignment": "middle-center", "wrap": False}]}]}
    if lesson == 0:
        number = {"name": "Numero", "rect": rect([badge_x, 0], [24, 24]),
                  "components": [{"type": "Panel", "color": "#FFC940", "radius": 12,
                                  "raycastTarget": False}],
                  "children": [{"name": "Aviao", "rect": rect([0, 0], [16, 16]),
                                "components": [{"type": "Image", "sprite": "airplane",
                                                "preserveAspect": True,
                                                "raycastTarget": False}]}]}
    revealed = {"name": "Conquista",
                "children": [
                    panel("Anel", back, [26, 26], "#FFC940", 13, borderWidth=3,
                          borderColor="#FFFFFF", shadow=3),
                    {"name": "Estrela", "rect": rect(back, [16, 16]),
                     "components": [{"type": "Image", "sprite": "medal", "preserveAspect": True,
                                     "raycastTarget": False}]},
                ]}
    if lesson > 0:  # Miami is where every player starts, not a lesson to tick off
        revealed["children"].append(
            {"name": "Feito", "rect": rect([badge_x, 0], [26, 26]),
             "components": [{"type": "Image", "sprite": "check", "preserveAspect": True,
                             "raycastTarget": False}]})
    return {
        "name": f"Cidade{lesson}",
        "rect": rect(canvas(cx, cy), [width, PILL_H]),
        "components": [
            {"type": "Panel", "color": "#FFFFFF", "radius": PILL_H / 2, "shadow": 5,
             "borderWidth": 1.5, "borderColor": "#D6ECFB"},
            {"type": "Button", "onClick": [{"target": "Principal", "component": "MenuGame",
                                            "method": "ChamaJogo", "int": lesson}]},
        ],
        "children": [
            number,
            {"name": "Nome", "rect": rect([PILL_H / 2 - 2, 0], [width - PILL_H - 4, PILL_H]),
             "components": [{"type": "Text", "text": label, "fontSize": 17, "bold": True,
                             "color": NAVY, "alignment": "middle-center", "wrap": False}]},
            revealed,
        ],
    }


def city_dot(c):
    lesson, _, _, _, (side, shift) = c
    px, py = city_point(c)
    nodes = [panel(f"Ponto{lesson}", canvas(px, py), [14, 14], "#FFFFFF", 7, borderWidth=3,
                   borderColor=NAVY, shadow=2)]
    if abs(shift) > 12:  # a label set off from its city gets a short leader
        ex = px + (12 if side == "right" else -12)
        ey = py + shift
        length = math.hypot(ex - px, ey - py)
        angle = -math.degrees(math.atan2(ey - py, ex - px))
        nodes.insert(0, panel(f"Guia{lesson}", canvas((px + ex) / 2, (py + ey) / 2),
                              [length, 2], NAVY, 1, rotation=angle))
    return nodes


def text(name, pos, size, value, style, align="middle-left", **extra):
    return {"name": name, "rect": rect(pos, size),
            "components": [{"type": "Text", "style": style, "text": value,
                            "alignment": align, "wrap": False, **extra}]}


def corner(name, anchor, pos, size, children, style="card"):
    return {"name": name,
            "rect": {"anchorMin": anchor, "anchorMax": anchor, "pivot": anchor,
                     "anchoredPosition": pos, "sizeDelta": size},
            "components": [{"type": "Panel", "style": style, "radius": 18, "shadow": 10}],
            "children": children}


def button(template, name, pos, size, label, method, icon=None, active=True, anchor=None):
    node = {"template": template, "name": name,
            "rect": {"anchoredPosition": pos, "sizeDelta": size, **(
                {"anchorMin": anchor, "anchorMax": anchor, "pivot": anchor} if anchor else {})},
            "overrides": [
                {"path": "Label", "component": "Text",
                 "fields": {"text": label, "fontSize": 22}},
                {"component": "Button", "fields": {"onClick": [
                    {"target": "Principal", "component": "MenuGame", "method": method}]}}]}
    if icon:
        node["overrides"][0]["fields"]["alignment"] = "middle-left"
        node["overrides"].append({"path": "Label", "component": "RectTransform", "fields": {
            "anchoredPosition": [22, 0], "sizeDelta": [-68, 0]}})
        node["children"] = [{"name": "Icone", "rect": {"anchorMin": [0, 0.5],
                                                       "anchorMax": [0, 0.5],
                                                       "anchoredPosition": [30, 0],
                                                       "sizeDelta": [30, 30]},
                             "components": [{"type": "Image", "sprite": icon,
                                             "preserveAspect": True, "raycastTarget": False}]}]
    if not active:
        node["active"] = False
    return node


def scene():
    base = []  # the whole route, faint, so the way ahead reads before it is flown
    for i in range(1, 11):
        base += dashes(f"Base{i}_", route(i), 5, 5, 3, ROUTE_BASE)
    # The airplane that brings the player in, its nose (up-right in the picture) turned
    # toward Miami.
    routes = [{"name": "Rota0", "rect": rect(canvas(*start_route()[0]), [34, 34]),
               "rotation": [0, 0, 170],
               "components": [{"type": "Image", "sprite": "airplane", "preserveAspect": True,
                               "raycastTarget": False}]}]
    for i in range(1, 11):
        routes.append({"name": f"Rota{i}", "children": dashes("T", route(i), 8, 5, 4, ROUTE)})
    routes.append({"name": "Rota11", "children": dashes("T", start_route(), 8, 5, 4, ROUTE,
                                                         trim=20)})
    miami = city_point(CITIES[0])
    start = {"name": "Inicio", "rect": rect(canvas(miami[0] - 50, miami[1]), [62, 22]),
             "components": [{"type": "Panel", "color": "#FFC940", "radius": 11, "shadow": 3,
                             "raycastTarget": False}],
             "children": [{"name": "Texto", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                       "sizeDelta": [0, 0]},
                           "components": [{"type": "Text", "text": "START", "fontSize": 13,
                                           "bold": True, "color": NAVY,
                                           "alignment": "middle-center", "wrap": False}]}]}
    dots = [n for c in CITIES for n in city_dot(c)]
    buttons = [city_button(c) for c in CITIES]

    medals = ["medalhas-0"] + [f"medalhas-{n}" for n in range(11)]
    controller = {
        "type": "MenuGame",
        "ListaCidades": [f"Canvas/Mapa/Cidades/Cidade{i}/Conquista" for i in range(11)]
        + ["Canvas/Mapa/Rotas/Inicio"],
        "ListaRotas": [f"Canvas/Mapa/Rotas/Rota{i}" for i in range(12)],
        "templateEscolha": "EscolhaGame",
        "medalha": "Canvas/Medalhas/Imagem",
        "Meldalhas": medals,
        "Nome": "Canvas/Piloto/Nome",
        "BtnAnimFinal": "Canvas/Botoes/BtnAnimFinal",
    }
    map_box = {"name": "Mapa", "rect": rect([0, 0], [projection.WIDTH, projection.HEIGHT]),
               "children": [
                   {"name": "Fundo", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]},
                    "components": [{"type": "Image", "sprite": "mapa-americas",
                                    "raycastTarget": False}]},
                   {"name": "Caminho", "children": base},
                   {"name": "Rotas", "children": routes + [start]},
                   {"name": "Marcos", "children": dots},
                   {"name": "Cidades", "children": buttons},
               ]}
    pilot = corner("Piloto", [0, 1], [20, -20], [330, 76], [
        {"template": "Ui/SecondaryButton", "name": "BtnVolta",
         "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                  "anchoredPosition": [12, 0], "sizeDelta": [52, 52]},
         "overrides": [
             {"path": "Label", "component": "Text", "fields": {"text": "‹", "fontSize": 36}},
             {"component": "Button", "fields": {"onClick": [
                 {"target": "Principal", "component": "MenuGame", "method": "Volta"}]}}]},
        text("Rotulo", [48, 14], [220, 24], "PILOT", "small", bold=True, color="#56647F"),
        text("Nome", [48, -10], [220, 34], "", "heading", fontSize=26),
    ])
    medal_card = corner("Medalhas", [1, 1], [-20, -20], [410, 96], [
        text("Rotulo", [0, 28], [372, 24], "MEDALS", "small", bold=True, color="#56647F"),
        {"name": "Imagem", "rect": rect([0, -10], [372, 44]),
         "components": [{"type": "Image", "sprite": "medalhas-0", "preserveAspect": True,
                         "raycastTarget": False}]},
    ])
    # The flight controls' help panel, opened from the map's own button.
    help_button = button("Ui/SecondaryButton", "BtnAjuda", [0, 8], [250, 60],
                         "Flight controls", "ChamaTutorial", icon="ajuda")
    for o in help_button["overrides"]:
        if o.get("component") == "Button":
            o["fields"]["onClick"] = [{"target": "Help", "component": "Help", "method": "ClicouHelp"}]
    buttons_box = {"name": "Botoes",
                   "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                            "anchoredPosition": [-20, 20], "sizeDelta": [250, 232]},
                   "children": [
                       button("Ui/Button", "BtnAnimFinal", [-270, -76], [250, 60], "Watch the finale",
                              "AnimacaoFinal", icon="icone-trofeu", active=False),
                       button("Ui/Button", "BtnPractice", [0, 156], [250, 60],
                              "Practice room", "ChamaPratica", icon="pratica"),
                       button("Ui/SecondaryButton", "BtnTutorial", [0, 80], [250, 60],
                              "Tutorial flight", "ChamaTutorial", icon="icone-ajuda"),
                       help_button,
                       button("Ui/SecondaryButton", "BtnCertificado", [0, -76], [250, 60],
                              "Certificate", "ChamaScore", icon="icone-certificado"),
                   ]}
    hint = corner("Dica", [0, 0], [20, 20], [300, 52], [
        text("Texto", [0, 0], [272, 40], "Tap a city to open its lesson", "caption",
             align="middle-center"),
    ])
    return {
        "name": "Principal",
        "objects": [
            {"name": "Principal", "components": [controller]},
            {"template": "Musica"},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Mar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, 0]},
                 "components": [{"type": "Panel", "color": "#D6ECFB", "radius": 0,
                                 "raycastTarget": False}]},
                map_box, pilot, medal_card, buttons_box, hint,
            ]},
            {"template": "Help", "overrides": [{"path": "BtnAjuda", "active": False}]},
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


if __name__ == "__main__":
    out = ROOT / "assets" / "scenes" / "Principal.json"
    out.write_text(dump(scene()) + "\n", encoding="utf-8")
    print(f"wrote {out}")

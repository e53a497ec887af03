"""Pictures made of two pictures of one set: a base and a small badge over a part of it
(an arm with a bump at its elbow, a hand with a flame), when the set has no single
picture for a word.

    {"name": "ex-injury-elbow", "kind": "sprite", "generate": "emoji-badge",
     "data": {"npm": "@twemoji/svg", "file": "1f4aa.svg"},
     "badge": {"npm": "@twemoji/svg", "file": "1f4a5.svg", "at": [-1, 15], "size": 17},
     "convert": "rsvg -w 256", ...}

Both are square SVGs with a 36-unit viewBox (the set's own); "at" is the badge's top
left corner and "size" its side, in the base's units. The badge's file is part of the
entry's cache key (produce.extra_files).
"""

import re

VIEW = 36


def _inner(svg_text, what):
    m = re.search(r"<svg\b[^>]*>(.*)</svg>\s*$", svg_text, re.S)
    if not m:
        raise ValueError(f"{what}: not an SVG picture")
    return m.group(1)


def svg(base_text, badge_text, at, size):
    x, y = at
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {VIEW} {VIEW}" '
            f'width="{VIEW}" height="{VIEW}">'
            f'<svg x="0" y="0" width="{VIEW}" height="{VIEW}" viewBox="0 0 {VIEW} {VIEW}">'
            f'{_inner(base_text, "base")}</svg>'
            f'<svg x="{x}" y="{y}" width="{size}" height="{size}" '
            f'viewBox="0 0 {VIEW} {VIEW}">{_inner(badge_text, "badge")}</svg></svg>')


def write_svg_of(entry_raw, base_file, badge_file, out_file):
    badge = entry_raw["badge"]
    with open(base_file, encoding="utf-8") as f:
        base_text = f.read()
    with open(badge_file, encoding="utf-8") as f:
        badge_text = f.read()
    with open(out_file, "w", encoding="utf-8") as f:
        f.write(svg(base_text, badge_text, badge["at"], badge["size"]))
    return out_file

"""Writes medals-0.svg .. medals-10.svg: the map's medal counter, a row of ten medals of
which the first n are won. Run it again after changing the drawing; the SVGs are
committed, the PNGs are built from them."""

import math
from pathlib import Path

SLOT, GAP, PAD = 30, 6, 6
W = PAD * 2 + SLOT * 10 + GAP * 9
H = 44


def medal(cx, won):
    cy = 24
    if not won:
        return (f'<circle cx="{cx}" cy="{cy}" r="12" fill="#FFFFFF" fill-opacity="0.7" '
                f'stroke="#B8C2D3" stroke-width="2" stroke-dasharray="3 2.5"/>')
    ribbon = (f'<path d="M{cx - 8},2 L{cx - 2},2 L{cx + 3},14 L{cx - 3},14 Z" fill="#3E9FE0"/>'
              f'<path d="M{cx + 8},2 L{cx + 2},2 L{cx - 3},14 L{cx + 3},14 Z" fill="#E4574E"/>')
    star = " ".join(
        f"{cx + r * math.sin(k * math.pi / 5):.2f},"
        f"{cy - r * math.cos(k * math.pi / 5):.2f}"
        for k, r in ((k, 6.5 if k % 2 == 0 else 2.8) for k in range(10)))
    return (ribbon + f'<circle cx="{cx}" cy="{cy}" r="13" fill="url(#gold)" stroke="#E8A413" '
            f'stroke-width="1.6"/><circle cx="{cx}" cy="{cy}" r="9.5" fill="none" '
            f'stroke="#FFF3C4" stroke-width="1.2" stroke-opacity="0.8"/>'
            f'<polygon points="{star}" fill="#FFF7D6"/>')


def strip(n):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
             f'viewBox="0 0 {W} {H}">',
             '<defs><linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#FFE07A"/><stop offset="1" stop-color="#FFB627"/>'
             '</linearGradient></defs>']
    for i in range(10):
        parts.append(medal(PAD + SLOT // 2 + i * (SLOT + GAP), i < n))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    for n in range(11):
        (here / f"medals-{n}.svg").write_text(strip(n), encoding="utf-8")

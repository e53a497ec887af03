"""The map of the Americas behind the lesson route, drawn from Natural Earth's country
shapes (the world-atlas TopoJSON) as an SVG, which rsvg-convert then renders.

TopoJSON keeps each border once, as an "arc" of points quantised to integers and
delta-encoded; a polygon ring is a list of arc indices (a negative index ~i means arc i
reversed). Decoding undoes the deltas, applies the transform to get degrees, and joins
the arcs of each ring, dropping the point that consecutive arcs share.
"""

import json

from . import projection

# ISO 3166 numeric codes of the countries and territories of the Americas.
AMERICAS = {
    "028", "032", "044", "052", "060", "068", "076", "084", "092", "124", "136", "152",
    "170", "188", "192", "212", "214", "218", "222", "238", "304", "308", "320", "328",
    "332", "340", "388", "484", "500", "531", "533", "534", "558", "591", "600", "604",
    "630", "652", "659", "660", "662", "663", "666", "670", "740", "780", "796", "840",
    "850", "858", "862",
}
# Overseas parts of other countries (French Guiana, the French and Dutch Caribbean)
# belong to the continent on the picture: polygons whose points average west of this.
WEST_OF = -30.0

SEA = "#D6ECFB"
GRATICULE = "#FFFFFF"
OTHER_LAND = "#EDE6D6"
LAND = ("#CDE6B6", "#BEDDA6", "#DCEBC0", "#E8EBC2", "#C6E2C0")
BORDER = "#FFFFFF"
COAST = "#F4FAFE"


def decode_arcs(topo):
    """Every arc as a list of (lon, lat) in degrees."""
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)
    return arcs


def ring(arcs, indices):
    points = []
    for i in indices:
        part = arcs[i] if i >= 0 else arcs[~i][::-1]
        points.extend(part if not points else part[1:])
    return points


def polygons(topo, arcs, geometry):
    """The geometry's polygons, each a list of rings (outer first)."""
    if geometry.get("type") == "Polygon":
        return [[ring(arcs, r) for r in geometry["arcs"]]]
    if geometry.get("type") == "MultiPolygon":
        return [[ring(arcs, r) for r in poly] for poly in geometry["arcs"]]
    return []


def crosses_antimeridian(points):
    return any(abs(a[0] - b[0]) > 180 for a, b in zip(points, points[1:]))


def _path(rings):
    parts = []
    for points in rings:
        xy = [projection.project(lat, lon) for lon, lat in points]
        parts.append("M" + "L".join(f"{x:.1f},{y:.1f}" for x, y in xy) + "Z")
    return "".join(parts)


def _graticule():
    lines = []
    for lon in range(-180, 181, 10):
        x0, y0 = projection.project(projection.LAT_TOP + 5, lon)
        x1, y1 = projection.project(projection.LAT_BOTTOM - 5, lon)
        lines.append(f"M{x0:.1f},{y0:.1f}L{x1:.1f},{y1:.1f}")
    for lat in range(-60, 41, 10):
        x0, y0 = projection.project(lat, -200)
        x1, y1 = projection.project(lat, 40)
        lines.append(f"M{x0:.1f},{y0:.1f}L{x1:.1f},{y1:.1f}")
    return "".join(lines)


# How far in from each edge the picture fades into the plain sea (a fraction of its size).
# On a window of another shape than the picture the screen's sea panel shows beside it;
# the fade makes the picture end in that same colour, so no edge or cut coast shows.
EDGE_FADE = 0.05


def _edge_fade(w, h):
    """Four strips, opaque sea at the picture's edge and clear EDGE_FADE inwards."""
    strips = []
    for name, (x1, y1, x2, y2), (rx, ry, rw, rh) in (
        ("left", (0, 0, 1, 0), (0, 0, w * EDGE_FADE, h)),
        ("right", (1, 0, 0, 0), (w * (1 - EDGE_FADE), 0, w * EDGE_FADE, h)),
        ("top", (0, 0, 0, 1), (0, 0, w, h * EDGE_FADE)),
        ("bottom", (0, 1, 0, 0), (0, h * (1 - EDGE_FADE), w, h * EDGE_FADE)),
    ):
        strips.append(
            f'<linearGradient id="fade-{name}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{SEA}"/>'
            f'<stop offset="1" stop-color="{SEA}" stop-opacity="0"/></linearGradient>'
            f'<rect x="{rx:g}" y="{ry:g}" width="{rw:g}" height="{rh:g}" '
            f'fill="url(#fade-{name})"/>')
    return strips


def svg(topo):
    """The whole picture as SVG text (canvas units; rendered at any width)."""
    arcs = decode_arcs(topo)
    americas, other = [], []
    for n, geometry in enumerate(topo["objects"]["countries"]["geometries"]):
        code = geometry.get("id")
        for poly in polygons(topo, arcs, geometry):
            if not poly or crosses_antimeridian(poly[0]):
                continue
            mean_lon = sum(p[0] for p in poly[0]) / len(poly[0])
            lons = [p[0] for p in poly[0]]
            if max(lons) < -200 or min(lons) > 60:
                continue
            if code in AMERICAS or mean_lon < WEST_OF:
                colour = LAND[int(code or n) % len(LAND)]
                americas.append((colour, _path(poly)))
            else:
                other.append(_path(poly))
    w, h = projection.WIDTH, projection.HEIGHT
    land_all = "".join(p for _, p in americas)
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
        f'viewBox="0 0 {w:g} {h:g}">',
        "<defs>",
        '<radialGradient id="sea" cx="50%" cy="45%" r="75%">',
        f'<stop offset="0" stop-color="#E4F3FD"/><stop offset="1" stop-color="{SEA}"/>',
        "</radialGradient>",
        '<filter id="soft" x="-5%" y="-5%" width="110%" height="110%">',
        '<feGaussianBlur stdDeviation="5"/></filter>',
        "</defs>",
        f'<rect width="{w:g}" height="{h:g}" fill="url(#sea)"/>',
        f'<path d="{_graticule()}" stroke="{GRATICULE}" stroke-opacity="0.55" '
        'stroke-width="0.8" fill="none"/>',
        f'<path d="{"".join(other)}" fill="{OTHER_LAND}" fill-rule="evenodd" '
        f'stroke="{COAST}" stroke-width="1.2"/>',
        # A soft shadow and a pale halo along the coast lift the continent off the sea.
        f'<path d="{land_all}" fill="#1D2B4F" fill-opacity="0.16" fill-rule="evenodd" '
        'transform="translate(1.5,3)" filter="url(#soft)"/>',
        f'<path d="{land_all}" fill="none" stroke="{COAST}" stroke-width="5" '
        'stroke-linejoin="round"/>',
    ]
    for colour, d in americas:
        out.append(f'<path d="{d}" fill="{colour}" fill-rule="evenodd" stroke="{BORDER}" '
                   'stroke-width="0.9" stroke-linejoin="round"/>')
    out.extend(_edge_fade(w, h))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write_svg(topojson_file, out_file):
    with open(topojson_file, encoding="utf-8") as f:
        topo = json.load(f)
    with open(out_file, "w", encoding="utf-8") as f:
        f.write(svg(topo))
    return out_file



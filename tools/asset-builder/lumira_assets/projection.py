"""Where a place on the globe lands on the map picture of the Americas.

A Miller projection (straight meridians and parallels, shapes kept recognisable from
Florida to Tierra del Fuego), scaled so the latitudes LAT_TOP..LAT_BOTTOM fill the
picture's height, with LON_CENTER in the middle. Units are canvas units of the app's
1280x720 reference canvas, origin top-left, y down; a picture rendered bigger scales all
of it. The app places its city pins with the same constants (game/content/mapa.h), and
a test of the app checks the two agree.
"""

import math

WIDTH = 1280.0
HEIGHT = 720.0
LAT_TOP = 34.0
LAT_BOTTOM = -57.0
LON_CENTER = -77.0


def miller_y(lat):
    phi = math.radians(lat)
    return 1.25 * math.log(math.tan(math.pi / 4 + 0.4 * phi))


SCALE = HEIGHT / (miller_y(LAT_TOP) - miller_y(LAT_BOTTOM))  # canvas units per radian


def project(lat, lon):
    """(x, y) on the picture, origin top-left, y down."""
    x = WIDTH / 2 + SCALE * math.radians(lon - LON_CENTER)
    y = SCALE * (miller_y(LAT_TOP) - miller_y(lat))
    return x, y

"""Our own generators: UI sounds synthesized with sox, and pictures drawn as SVG here.

A sound recipe is a list of parts mixed together. Each part is one sox synth voice
with its own start time, length, fade and effects, so a chime's notes can overlap
and ring out the way struck bells do. The recipe itself is part of the cache key:
changing one recipe rebuilds only that sound.
"""

RATE = 44100


def _note(at, length, synth, fade_in=0.004, fade_out=None, gain=0.0, effects=()):
    return {
        "at": at,
        "len": length,
        "synth": list(synth),
        "fade": [fade_in, length * 0.85 if fade_out is None else fade_out],
        "gain": gain,
        "effects": list(effects),
    }


def _bell(at, length, hz, gain=0.0):
    # A plucked string for the strike plus a quiet sine an octave up for the shine.
    return [
        _note(at, length, ["pluck", f"{hz}"], 0.002, gain=gain),
        _note(at, length * 0.6, ["sine", f"{hz * 2}"], 0.002, gain=gain - 14),
    ]


SOUNDS = {
    # A short, soft tick: a high sine blip over a breath of filtered noise.
    "click": {
        "peak": -12,
        "parts": [
            _note(0, 0.028, ["sine", "2100"], 0.0008, 0.024),
            _note(0, 0.016, ["pinknoise"], 0.0005, 0.015, gain=-10,
                  effects=["highpass", "2500"]),
        ],
    },
    # Success: two bright notes, the second a fifth above and left to ring.
    "chime-success": {
        "peak": -3,
        "parts": _bell(0, 0.35, 1318.5) + _bell(0.12, 0.9, 1975.5),
    },
    # A gentle notice: a soft falling third on round sine tones.
    "chime-notice": {
        "peak": -6,
        "parts": [
            _note(0, 0.45, ["sine", "784"], 0.03, 0.35),
            _note(0, 0.45, ["triangle", "784"], 0.03, 0.35, gain=-12),
            _note(0.3, 0.75, ["sine", "659.3"], 0.03, 0.6),
            _note(0.3, 0.75, ["triangle", "659.3"], 0.03, 0.6, gain=-12),
        ],
    },
    # Control tower: a burst of radio hiss, a band-limited beep, and the hiss closing.
    "radio-squelch": {
        "peak": -4,
        "parts": [
            _note(0, 0.2, ["whitenoise"], 0.005, 0.06, gain=-4,
                  effects=["sinc", "400-3200", "overdrive", "8", "sinc", "300-3400"]),
            _note(0.22, 0.32, ["sine", "1020"], 0.006, 0.03),
            _note(0.6, 0.09, ["whitenoise"], 0.002, 0.05, gain=-6,
                  effects=["sinc", "400-3200"]),
        ],
    },
    # Airplane switch in the chooser: a soft rush of air swelling and passing by.
    "swoosh": {
        "peak": -8,
        "parts": [
            _note(0, 0.55, ["pinknoise"], 0.22, 0.3, effects=["sinc", "300-2400"]),
            _note(0.05, 0.4, ["brownnoise"], 0.15, 0.25, gain=-6, effects=["lowpass", "600"]),
        ],
    },
    # Right answer: a quick rising major arpeggio.
    "chime-right": {
        "peak": -3,
        "parts": _bell(0, 0.3, 1046.5) + _bell(0.09, 0.3, 1318.5) + _bell(0.18, 0.8, 1568.0),
    },
    # Wrong answer: two low, muted notes falling, soft enough not to sting.
    "chime-wrong": {
        "peak": -5,
        "parts": [
            _note(0, 0.22, ["square", "311.1"], 0.01, 0.08, effects=["lowpass", "900"]),
            _note(0.2, 0.5, ["square", "233.1"], 0.01, 0.35, effects=["lowpass", "700"]),
        ],
    },
    # The bomb's clock: a short, dry tick of a high square wave.
    "tick": {
        "peak": -10,
        "parts": [
            _note(0, 0.05, ["square", "1800"], 0.001, 0.04, effects=["lowpass", "4000"]),
            _note(0, 0.03, ["whitenoise"], 0.001, 0.025, gain=-12, effects=["highpass", "3000"]),
        ],
    },
    # The bomb going off: a thump and a long rumble of low noise dying away.
    "explosion": {
        "peak": -2,
        "parts": [
            _note(0, 0.35, ["sine", "55"], 0.002, 0.3, effects=["overdrive", "10"]),
            _note(0, 1.6, ["brownnoise"], 0.004, 1.5, effects=["lowpass", "700"]),
            _note(0, 0.5, ["whitenoise"], 0.002, 0.45, gain=-8, effects=["lowpass", "2500"]),
        ],
    },
    # Thunder after a lightning strike: a sharp crack, then a low rumble rolling away.
    "thunder": {
        "peak": -3,
        "parts": [
            _note(0, 0.25, ["whitenoise"], 0.002, 0.22, gain=-4, effects=["highpass", "1500"]),
            _note(0.05, 2.8, ["brownnoise"], 0.03, 2.4, effects=["lowpass", "380", "tremolo", "3", "60"]),
            _note(0.4, 2.2, ["brownnoise"], 0.3, 1.8, gain=-6, effects=["lowpass", "200"]),
        ],
    },
    # The bomb defused: a falling whine as it powers down, then a bright two-note chime.
    "defuse": {
        "peak": -4,
        "parts": [
            _note(0, 0.5, ["sine", "900-200"], 0.01, 0.2, gain=-6),
            *_bell(0.55, 0.35, 1318.5),
            *_bell(0.7, 0.9, 1975.5),
        ],
    },
}

# Pictures we draw ourselves: SVG files next to this package.
PICTURES = {
    "logo": "art/logo.svg",
    # The memory cards: the back every card shows face down, the face of a word card.
    "carta-costas": "art/carta-costas.svg",
    "carta-frente": "art/carta-frente.svg",
    # The map's medal counter: ten medal places, the first n won (art/make_medals.py).
    **{f"medals-{n}": f"art/medals-{n}.svg" for n in range(11)},
}

# Pictures drawn by our code from a data file that the entry names under "data" (a
# package file, credited like any other): generator -> module with write_svg(data, out).
DRAWN = {
    "map-americas": "map_art",
    # A picture of the set with a small one of the set over a part of it (badge_art.py).
    "emoji-badge": "badge_art",
}
# Drawn pictures made of their 'data' file and a 'badge' file.
BADGED = {"emoji-badge"}


def kind_of(generator):
    if generator in SOUNDS:
        return "audio"
    if generator in PICTURES or generator in DRAWN:
        return "sprite"
    return None

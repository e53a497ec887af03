"""Turns one manifest entry into one built file.

Every external program is run with an argument list, never through a shell, so texts
and file names from the manifest cannot change what runs.
"""

import hashlib
import importlib
import json
import shlex
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

from . import loudness, media_info, recipes

# Which Debian package brings each program, for the message when one is missing.
TOOL_PACKAGES = {
    "flite": "flite",
    "sox": "sox",
    "soxi": "sox",
    "rsvg-convert": "librsvg2-bin",
    "fluidsynth": "fluidsynth",
}

FONT_TYPES = (".ttf", ".otf")
AUDIO_COPY_TYPES = {".wav": ".wav", ".ogg": ".ogg", ".oga": ".ogg"}
DEFAULT_SPRITE_WIDTH = 256
MIDI_TYPES = (".mid", ".midi")
# Music is rendered at this rate, in mono: it plays from memory, and a minute of it
# costs 2.6 MB there; Ogg Vorbis keeps the file small.
MUSIC_RATE = 22050
MUSIC_PEAK_DB = -1.0


class BuildError(Exception):
    pass


@dataclass
class Context:
    npm_dir: Path  # holds node_modules/
    builder_dir: Path  # this tool's folder (our own art lives here)
    speech: dict  # the manifest's speech settings

    def npm_file(self, package, file):
        return self.npm_dir / "node_modules" / package / file


def _package_file(pkg, ctx):
    if "debian" in pkg:
        return Path(pkg["file"])
    return ctx.npm_file(pkg["npm"], pkg["file"])


def extra_files(entry, ctx):
    """Package files besides the source that decide the output (a tune's soundfont, a
    composed picture's badge)."""
    return [_package_file(entry.raw[k], ctx) for k in ("soundfont", "badge") if entry.raw.get(k)]


def source_file(entry, ctx):
    """The file an entry is made from (None for speech and synthesized sounds)."""
    if entry.source == "package":
        return _package_file(entry.package, ctx)
    if entry.data:
        return _package_file(entry.data, ctx)
    if entry.source == "generate" and entry.raw["generate"] in recipes.PICTURES:
        return ctx.builder_dir / recipes.PICTURES[entry.raw["generate"]]
    return None


def _debian_installed(package):
    # dpkg keeps a file list for every installed package.
    return Path(f"/var/lib/dpkg/info/{package}.list").exists() or any(
        Path("/var/lib/dpkg/info").glob(f"{package}:*.list"))


def _npm_version(ctx, package):
    try:
        with open(ctx.npm_dir / "node_modules" / package / "package.json", encoding="utf-8") as f:
            return json.load(f).get("version")
    except (OSError, ValueError):
        return None


def source_problems(entries, ctx, manifest):
    """Messages for entries whose source file is missing, one per package where it can."""
    missing = {}  # (registry, package) -> [entry, ...]
    problems = []
    npm_checked = {}
    for e in entries:
        pkg = e.package or e.data
        if pkg and "npm" in pkg:
            name = pkg["npm"]
            if name not in npm_checked:
                npm_checked[name] = _npm_version(ctx, name)
                want = manifest.npm_pins[name]
                have = npm_checked[name]
                spec = f"{name}@{want}"
                fix = f"'npm install --prefix {ctx.npm_dir} {spec}' (scripts/setup runs it)"
                if have is None:
                    problems.append(f"npm package {spec} is not installed in "
                                    f"{ctx.npm_dir / 'node_modules'}: run {fix}")
                elif have != want:
                    problems.append(f"npm package {name} is at {have}, the manifest pins "
                                    f"{want}: run {fix}")
            if npm_checked[name] != manifest.npm_pins[name]:
                continue  # reported once for the package
        for extra, extra_pkg in zip(extra_files(e, ctx), [e.raw.get("soundfont")]):
            if not extra.is_file():
                if "debian" in extra_pkg and not _debian_installed(extra_pkg["debian"]):
                    missing.setdefault(("debian", extra_pkg["debian"]), []).append(e)
                else:
                    problems.append(f"{e.kind} '{e.name}': {extra} not found: check the "
                                    "file in the manifest")
        src = source_file(e, ctx)
        if src is None or src.is_file():
            continue
        if pkg and "debian" in pkg and not _debian_installed(pkg["debian"]):
            missing.setdefault(("debian", pkg["debian"]), []).append(e)
        else:
            where = (f"package '{pkg.get('debian') or pkg.get('npm')}' has no {src}"
                     if pkg else f"{src} not found")
            problems.append(f"{e.kind} '{e.name}': {where}: check the file in the manifest")
    for (_, package), users in sorted(missing.items()):
        names = ", ".join(f"{e.kind} '{e.name}'" for e in users[:4])
        more = f" and {len(users) - 4} more" if len(users) > 4 else ""
        problems.append(f"the Debian package '{package}' is not installed (needed for "
                        f"{names}{more}): scripts/setup installs it")
    return problems


def _convert_args(entry):
    return shlex.split(entry.convert) if entry.convert else []


def tools_for(entry):
    tools = []
    src_suffix = Path(entry.package["file"]).suffix.lower() if entry.package else ""
    conv = _convert_args(entry)
    if entry.source == "speak":
        tools += ["flite", "sox"]
    elif entry.source == "generate":
        tools += ["sox"] if entry.raw["generate"] in recipes.SOUNDS else ["rsvg-convert"]
    elif entry.kind == "sprite" and src_suffix == ".svg":
        tools.append("rsvg-convert")
    elif entry.kind == "audio" and src_suffix in MIDI_TYPES:
        tools += ["fluidsynth", "sox"]
    elif entry.kind == "audio" and (conv or src_suffix not in AUDIO_COPY_TYPES):
        tools.append("sox")
    if entry.kind == "audio" and "sox" not in tools and src_suffix in (".ogg", ".oga"):
        tools.append("soxi")  # the length of a copied Ogg file
    return tools


def _drawing_code(generator):
    """Hash of the code that draws a picture, so changing the drawing rebuilds it."""
    h = hashlib.sha256()
    here = Path(__file__).resolve().parent
    for name in (recipes.DRAWN[generator], "projection"):
        h.update((here / f"{name}.py").read_bytes())
    return h.hexdigest()


def recipe_of(entry):
    """Data besides the entry and its source file that decides the output."""
    if entry.source == "generate":
        gen = entry.raw["generate"]
        if gen in recipes.DRAWN:
            return {"drawing": _drawing_code(gen)}
        return recipes.SOUNDS.get(gen)
    return None


def check_entry(entry):
    """Problems that no installing fixes; reported before anything runs."""
    gen = entry.raw.get("generate")
    if gen is not None:
        kind = recipes.kind_of(gen)
        if kind is None:
            known = ", ".join(sorted(list(recipes.SOUNDS) + list(recipes.PICTURES) +
                                     list(recipes.DRAWN)))
            raise BuildError(f"{entry.kind} '{entry.name}': unknown generator '{gen}' "
                             f"(known: {known})")
        if kind != entry.kind:
            raise BuildError(f"{entry.kind} '{entry.name}': generator '{gen}' makes a {kind}")
        if (gen in recipes.DRAWN) != bool(entry.data):
            need = "needs its 'data' file" if gen in recipes.DRAWN else "takes no 'data'"
            raise BuildError(f"{entry.kind} '{entry.name}': generator '{gen}' {need}")
        if (gen in recipes.BADGED) != bool(entry.raw.get("badge")):
            need = "needs its 'badge'" if gen in recipes.BADGED else "takes no 'badge'"
            raise BuildError(f"{entry.kind} '{entry.name}': generator '{gen}' {need}")
    if entry.kind == "font":
        if Path(entry.package["file"] if entry.package else "").suffix.lower() not in FONT_TYPES:
            raise BuildError(f"font '{entry.name}': needs a .ttf or .otf package file")
        if entry.convert:
            raise BuildError(f"font '{entry.name}': fonts are copied, not converted")
    is_midi = bool(entry.package) and Path(entry.package["file"]).suffix.lower() in MIDI_TYPES
    if is_midi != bool(entry.raw.get("soundfont")):
        raise BuildError(f"{entry.kind} '{entry.name}': a MIDI tune and its 'soundfont' "
                         "come together")
    if "loudness" in entry.raw and not is_midi:
        raise BuildError(f"{entry.kind} '{entry.name}': 'loudness' sets a rendered tune's level")
    if entry.kind == "sprite":
        suffix = Path(entry.package["file"]).suffix.lower() if entry.package else ".svg"
        if suffix not in (".svg", ".png"):
            raise BuildError(f"sprite '{entry.name}': needs an .svg or .png file")
        _rsvg_size_args(entry)


def _rsvg_size_args(entry):
    args = _convert_args(entry)
    if not args:
        return ["-w", str(DEFAULT_SPRITE_WIDTH)]
    if args[0] != "rsvg":
        raise BuildError(f"sprite '{entry.name}': convert must be 'rsvg [-w N] [-h N]'")
    out, rest = [], args[1:]
    while rest:
        if len(rest) < 2 or rest[0] not in ("-w", "-h") or not rest[1].isdigit():
            raise BuildError(f"sprite '{entry.name}': convert must be 'rsvg [-w N] [-h N]'")
        out += rest[:2]
        rest = rest[2:]
    return out or ["-w", str(DEFAULT_SPRITE_WIDTH)]


def _sox_effects(entry):
    args = _convert_args(entry)
    if not args:
        return []
    if args[0] != "sox" or len(args) < 2:
        raise BuildError(f"audio '{entry.name}': convert must be 'sox EFFECT...'")
    return args[1:]


def _run(cmd, what):
    try:
        subprocess.run(cmd, check=True, capture_output=True, text=True)
    except subprocess.CalledProcessError as e:
        raise BuildError(f"{what}: {' '.join(cmd[:1])} failed: {e.stderr.strip()}") from e


def _speak(entry, ctx, work):
    voice = entry.raw.get("voice", ctx.speech.get("voice", "slt"))
    rate = str(ctx.speech.get("rate", 22050))
    text_file = work / "text.txt"
    # flite reads the text from a file so a text starting with '-' stays a text.
    text_file.write_text(entry.raw["speak"].strip() + "\n", encoding="utf-8")
    raw = work / "raw.wav"
    what = f"audio '{entry.name}'"
    _run(["flite", "-voice", voice, "-f", str(text_file), "-o", str(raw)], what)
    out = work / "out.wav"
    _run(["sox", str(raw), "-b", "16", "-c", "1", str(out), "rate", rate, "norm", "-1"], what)
    return out


def _synthesize(entry, work):
    recipe = recipes.SOUNDS[entry.raw["generate"]]
    what = f"audio '{entry.name}'"
    parts = []
    for i, p in enumerate(recipe["parts"]):
        part = work / f"part{i}.wav"
        fade_in, fade_out = p["fade"]
        _run(["sox", "-n", "-r", str(recipes.RATE), "-c", "1", "-b", "16", str(part),
              "synth", f"{p['len']}", *p["synth"],
              "fade", "q", f"{fade_in}", f"{p['len']}", f"{fade_out}",
              "gain", f"{p['gain']}", *p["effects"], "pad", f"{p['at']}"], what)
        parts.append(part)
    out = work / "out.wav"
    mix = ["-m"] if len(parts) > 1 else []
    inputs = [a for part in parts for a in ("-v", "1", str(part))]
    _run(["sox", *mix, *inputs, "-b", "16", str(out), "gain", "-n", f"{recipe['peak']}"], what)
    return out


def _render_midi(entry, src, ctx, work):
    """A MIDI tune played on the entry's soundfont, in mono Ogg Vorbis, brought to the
    entry's integrated loudness (LUFS) with a limiter so its peaks stay under
    MUSIC_PEAK_DB."""
    what = f"audio '{entry.name}'"
    raw = work / "render.wav"
    # Gain 0.5: the synthesizer's default clips on full arrangements.
    _run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "44100", "-F", str(raw),
          str(_package_file(entry.raw["soundfont"], ctx)), str(src)], what)
    mono = work / "mono.wav"
    _run(["sox", str(raw), "-b", "16", "-c", "1", "-r", str(MUSIC_RATE), str(mono), "remix", "-",
          *_sox_effects(entry)], what)
    target = entry.raw.get("loudness")
    level = mono
    if target is not None:
        level = work / "level.wav"
        gain = float(target) - loudness.integrated(mono)
        _run(["sox", str(mono), str(level), "gain", "-l", f"{gain:.2f}"], what)
        peak = _peak_db(level)
        if peak > MUSIC_PEAK_DB:
            _run(["sox", str(level), str(work / "peak.wav"), "gain", f"{MUSIC_PEAK_DB - peak:.2f}"],
                 what)
            level = work / "peak.wav"
    out = work / "out.ogg"
    _run(["sox", str(level), "-C", "4", str(out)], what)
    return out


def _peak_db(path):
    out = subprocess.run(["sox", str(path), "-n", "stats"], check=True, capture_output=True,
                         text=True)
    for line in out.stderr.splitlines():
        if line.startswith("Pk lev dB"):
            return float(line.split()[3])
    raise BuildError(f"{path}: sox printed no peak level")


def produce(entry, ctx, work):
    """Builds the entry in the empty folder work; returns (file, info for the catalog)."""
    check_entry(entry)
    src = source_file(entry, ctx)
    what = f"{entry.kind} '{entry.name}'"
    if entry.kind == "font":
        out = work / ("out" + src.suffix.lower())
        shutil.copyfile(src, out)
        return out, {}
    if entry.kind == "sprite":
        if entry.source == "generate" and entry.raw["generate"] in recipes.DRAWN:
            drawing = importlib.import_module(f".{recipes.DRAWN[entry.raw['generate']]}",
                                              __package__)
            if hasattr(drawing, "write_svg_of"):  # drawn from the entry's own settings too
                src = drawing.write_svg_of(entry.raw, src, *extra_files(entry, ctx),
                                           work / "drawn.svg")
            else:
                src = drawing.write_svg(src, work / "drawn.svg")
        if src.suffix.lower() == ".svg":
            out = work / "out.png"
            _run(["rsvg-convert", *_rsvg_size_args(entry), "-f", "png", "-o", str(out),
                  str(src)], what)
        else:
            out = work / "out.png"
            shutil.copyfile(src, out)
        try:
            width, height = media_info.png_size(out)
        except media_info.MediaError as e:
            raise BuildError(f"{what}: {e}") from e
        return out, {"width": width, "height": height}
    # audio
    if entry.source == "speak":
        out = _speak(entry, ctx, work)
    elif entry.source == "generate":
        out = _synthesize(entry, work)
    elif src.suffix.lower() in MIDI_TYPES:
        out = _render_midi(entry, src, ctx, work)
    else:
        effects = _sox_effects(entry)
        suffix = src.suffix.lower()
        if effects or suffix not in AUDIO_COPY_TYPES:
            out = work / "out.wav"
            _run(["sox", str(src), "-b", "16", str(out), *effects], what)
        else:
            out = work / ("out" + AUDIO_COPY_TYPES[suffix])
            shutil.copyfile(src, out)
    try:
        length = media_info.audio_length(out)
    except media_info.MediaError as e:
        raise BuildError(f"{what}: {e}") from e
    return out, {"length": round(length, 6)}

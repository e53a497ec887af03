"""Reads and checks assets/manifest.json.

The manifest is a list of assets, each with a name, a kind and exactly one source:
a file of an installed Debian or npm package, a text to speak, or one of our own
generators. Checking it up front means a typo fails the build with the entry's name
instead of half-way through a conversion.
"""

import json
import re
from dataclasses import dataclass, field
from pathlib import Path, PurePosixPath

KINDS = ("sprite", "font", "audio")
SOURCES = ("package", "speak", "generate")
# Names end up as file names in the build; keep them to one plain path component.
NAME_RE = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.+-]*$")


class ManifestError(Exception):
    pass


@dataclass
class Entry:
    name: str
    kind: str
    source: str  # one of SOURCES
    raw: dict  # the entry as written, for the cache key and credits

    @property
    def package(self):
        return self.raw.get("package")

    @property
    def data(self):
        """The package file a drawn picture is made from (None for other entries)."""
        return self.raw.get("data")

    @property
    def convert(self):
        return self.raw.get("convert", "")


@dataclass
class Manifest:
    npm_pins: dict = field(default_factory=dict)  # package -> exact version
    speech: dict = field(default_factory=dict)
    entries: list = field(default_factory=list)

    def npm_install_args(self):
        return [f"{name}@{version}" for name, version in sorted(self.npm_pins.items())]


def _check_package(where, pkg, npm_pins):
    if not isinstance(pkg, dict):
        raise ManifestError(f"{where}: 'package' must be an object")
    registries = [k for k in ("debian", "npm") if k in pkg]
    if len(registries) != 1:
        raise ManifestError(f"{where}: 'package' needs exactly one of 'debian' or 'npm'")
    file = pkg.get("file")
    if not isinstance(file, str) or not file:
        raise ManifestError(f"{where}: 'package' needs a 'file'")
    if "debian" in pkg:
        if not file.startswith("/"):
            raise ManifestError(f"{where}: a Debian package file must be an absolute path")
    else:
        rel = PurePosixPath(file)
        if rel.is_absolute() or ".." in rel.parts:
            raise ManifestError(f"{where}: an npm file must be a path inside its package")
        if pkg["npm"] not in npm_pins:
            raise ManifestError(
                f"{where}: npm package {pkg['npm']} has no pinned version in 'npm'")


def _content_entries(data, origin, base_dir):
    """Speech entries for every spoken line of the course content folder, if named."""
    folder = data.get("content")
    if folder is None:
        return []
    if not isinstance(folder, str) or base_dir is None:
        raise ManifestError(f"{origin}: 'content' names a folder next to the manifest")
    from lumira_assets import course_content  # noqa: PLC0415 (only manifests with content)
    try:
        contents = course_content.load_folder(PurePosixPath(base_dir) / folder)
    except course_content.ContentError as e:
        raise ManifestError(str(e)) from e
    out = []
    for content in contents:
        for name, text in course_content.spoken_lines(content):
            out.append({"name": name, "kind": "audio", "speak": text})
    return out


def parse(text, origin="manifest", base_dir=None):
    try:
        data = json.loads(text)
    except json.JSONDecodeError as e:
        raise ManifestError(f"{origin}: not valid JSON: {e}") from e
    if not isinstance(data, dict) or not isinstance(data.get("assets"), list):
        raise ManifestError(f"{origin}: expected an object with an 'assets' list")

    npm_pins = data.get("npm", {})
    if not isinstance(npm_pins, dict) or not all(
            isinstance(v, str) and v for v in npm_pins.values()):
        raise ManifestError(f"{origin}: 'npm' must map package names to exact versions")
    manifest = Manifest(npm_pins=dict(npm_pins), speech=dict(data.get("speech", {})))

    seen = set()
    for i, raw in enumerate(data["assets"] + _content_entries(data, origin, base_dir)):
        where = f"{origin}: assets[{i}]"
        if not isinstance(raw, dict):
            raise ManifestError(f"{where}: must be an object")
        name, kind = raw.get("name"), raw.get("kind")
        if not isinstance(name, str) or not NAME_RE.match(name):
            raise ManifestError(f"{where}: bad or missing name {name!r}")
        where = f"{origin}: {kind} '{name}'"
        if kind not in KINDS:
            raise ManifestError(f"{where}: kind must be one of {', '.join(KINDS)}")
        if (kind, name) in seen:
            raise ManifestError(f"{where}: listed twice")
        seen.add((kind, name))
        sources = [s for s in SOURCES if s in raw]
        if len(sources) != 1:
            raise ManifestError(f"{where}: needs exactly one of {', '.join(SOURCES)}")
        source = sources[0]
        if source == "package":
            _check_package(where, raw["package"], npm_pins)
            if not raw.get("licence"):
                raise ManifestError(f"{where}: a third-party file needs its 'licence'")
        elif source == "speak":
            if kind != "audio" or not isinstance(raw["speak"], str) or not raw["speak"].strip():
                raise ManifestError(f"{where}: 'speak' makes audio from a non-empty text")
        elif not isinstance(raw["generate"], str):
            raise ManifestError(f"{where}: 'generate' names one of our generators")
        if "data" in raw:
            if source != "generate":
                raise ManifestError(f"{where}: only a generator takes 'data'")
            _check_package(where, raw["data"], npm_pins)
            if not raw.get("licence"):
                raise ManifestError(f"{where}: third-party data needs its 'licence'")
        if "soundfont" in raw:
            if source != "package" or kind != "audio":
                raise ManifestError(f"{where}: only a packaged tune takes a 'soundfont'")
            _check_package(where, raw["soundfont"], npm_pins)
            if not raw["soundfont"].get("licence"):
                raise ManifestError(f"{where}: the soundfont needs its 'licence'")
        if "loudness" in raw and not isinstance(raw["loudness"], (int, float)):
            raise ManifestError(f"{where}: 'loudness' is a level in LUFS")
        if "convert" in raw and not isinstance(raw["convert"], str):
            raise ManifestError(f"{where}: 'convert' must be a string")
        manifest.entries.append(Entry(name=name, kind=kind, source=source, raw=raw))
    return manifest


def load(path):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), origin=str(path), base_dir=str(Path(path).parent))

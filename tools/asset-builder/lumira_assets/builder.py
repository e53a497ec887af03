"""Builds the app's asset folder from the manifest, reusing earlier work by content hash.

An entry's key is the hash of the entry as written, its source file's bytes, the
generator recipe it names and this tool's version. Built files are stored in the cache
under their key (so every build folder and every checkout share them), then copied into
the output folder. The output folder remembers which key each file was made from, so a
build with nothing changed reads the manifest, hashes the sources and writes nothing.
"""

import concurrent.futures
import hashlib
import json
import os
import shutil
import tempfile
import unicodedata
from dataclasses import dataclass, field
from pathlib import Path

from . import manifest as manifest_mod
from . import produce
from .produce import BuildError

# Bump when a change here alters what an unchanged entry builds into.
TOOL_VERSION = "1"

SUBDIRS = {"sprite": "sprites", "font": "fonts", "audio": "audio"}
STATE_FILE = ".build-state.json"


@dataclass
class Stats:
    built: list = field(default_factory=list)  # made by running tools
    from_cache: list = field(default_factory=list)  # copied from the cache
    up_to_date: list = field(default_factory=list)  # already in the output folder
    removed: list = field(default_factory=list)  # outputs of entries no longer listed

    def summary(self):
        return (f"assets: {len(self.built)} built, {len(self.from_cache)} from cache, "
                f"{len(self.up_to_date)} up to date, {len(self.removed)} removed")


def _read_json(path, default):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return default


def _write_if_changed(path, data):
    """Writes JSON atomically; leaves the file (and its time stamp) alone when equal."""
    text = json.dumps(data, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    try:
        if Path(path).read_text(encoding="utf-8") == text:
            return False
    except OSError:
        pass
    tmp = Path(f"{path}.tmp{os.getpid()}")
    tmp.write_text(text, encoding="utf-8")
    os.replace(tmp, path)
    return True


class FileHasher:
    """SHA-256 of files, remembered by size and modification time between runs."""

    def __init__(self, store):
        self.store = Path(store)
        self.known = _read_json(self.store, {})
        self.dirty = False

    def hash(self, path):
        st = os.stat(path)
        key = str(Path(path).resolve())
        seen = self.known.get(key)
        if seen and seen[0] == st.st_size and seen[1] == st.st_mtime_ns:
            return seen[2]
        h = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
        self.known[key] = [st.st_size, st.st_mtime_ns, h.hexdigest()]
        self.dirty = True
        return h.hexdigest()

    def save(self):
        if self.dirty:
            _write_if_changed(self.store, self.known)


def entry_key(entry, source_hash, speech):
    material = {
        "tool": TOOL_VERSION,
        "entry": entry.raw,
        "source": source_hash,
        "recipe": produce.recipe_of(entry),
        "speech": speech if entry.source == "speak" else None,
    }
    return hashlib.sha256(json.dumps(material, sort_keys=True).encode()).hexdigest()


def _copy_atomic(src, dst):
    tmp = Path(f"{dst}.tmp{os.getpid()}")
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)


def _build_into_cache(entry, ctx, cache_dir, key):
    """Runs the tools for one entry; the result appears in the cache all at once."""
    final = cache_dir / "objects" / key
    scratch_root = cache_dir / "tmp"
    scratch_root.mkdir(parents=True, exist_ok=True)
    final.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=scratch_root) as scratch:
        work = Path(scratch) / "work"
        work.mkdir()
        out, info = produce.produce(entry, ctx, work)
        obj = Path(scratch) / "object"
        obj.mkdir()
        shutil.copyfile(out, obj / ("data" + out.suffix))
        (obj / "info.json").write_text(json.dumps({"suffix": out.suffix, "info": info}))
        try:
            os.replace(obj, final)
        except OSError:
            if not (final / "info.json").exists():  # not a parallel build that got there first
                raise


def _asset_title(entry):
    """What a credited asset shows, as a person names it: the entry's "title", or for an
    emoji picture the Unicode name of its characters ("Speaker with three sound waves")."""
    if entry.raw.get("title"):
        return entry.raw["title"]
    file = ((entry.package or {}).get("file") or "") if isinstance(entry.package, dict) else ""
    stem = Path(file).stem
    if not stem or not all(c in "0123456789abcdef-" for c in stem):
        return None
    try:
        cps = [int(part, 16) for part in stem.split("-") if part]
    except ValueError:
        return None
    cps = [cp for cp in cps if cp not in (0xFE0F, 0x200D)]
    if cps and all(0x1F1E6 <= cp <= 0x1F1FF for cp in cps):
        return "Flag " + "".join(chr(ord("A") + cp - 0x1F1E6) for cp in cps)
    names = [unicodedata.name(chr(cp), "") for cp in cps]
    if not names or not all(names):
        return None
    return " ".join(names).capitalize()


def _credit_groups(e, manifest):
    """(registry, package, author, licence) of every third-party source of an entry."""
    out = []
    if e.source == "package" or e.data:
        pkg = e.package or e.data
        registry = "debian" if "debian" in pkg else "npm"
        out.append((registry, pkg[registry], e.raw.get("credit"), e.raw.get("licence")))
    elif e.source == "speak":
        out.append(("debian", manifest.speech.get("package", "flite"),
                    manifest.speech.get("credit"), manifest.speech.get("licence")))
    if sf := e.raw.get("soundfont"):
        registry = "debian" if "debian" in sf else "npm"
        out.append((registry, sf[registry], sf.get("credit"), sf.get("licence")))
    return out


def _credits(manifest, entries):
    groups = {}
    for e in entries:
        for registry, name, author, licence in _credit_groups(e, manifest):
            _add_credit(groups, manifest, e, registry, name, author, licence)
    return {"format": 1, "sources": [groups[k] for k in sorted(groups)]}


def _add_credit(groups, manifest, e, registry, name, author, licence):
    group = groups.setdefault((registry, name, author or "", licence or ""), {
        "package": name,
        "registry": registry,
        "licence": licence or "",
        "assets": [],
    })
    if author:
        group["author"] = author
    if registry == "npm":
        group["version"] = manifest.npm_pins[name]
    asset = {"kind": e.kind, "name": e.name}
    if title := _asset_title(e):
        asset["title"] = title
    group["assets"].append(asset)


def build(manifest_path, out_dir, cache_dir, npm_dir, jobs=2, log=print):
    manifest = manifest_mod.load(manifest_path)
    out_dir, cache_dir = Path(out_dir), Path(cache_dir)
    ctx = produce.Context(npm_dir=Path(npm_dir), builder_dir=Path(__file__).resolve().parent.parent,
                          speech=manifest.speech)

    problems = []
    for e in manifest.entries:
        try:
            produce.check_entry(e)
        except BuildError as err:
            problems.append(str(err))
    if problems:
        raise BuildError("\n".join(problems))

    cache_dir.mkdir(parents=True, exist_ok=True)
    hasher = FileHasher(cache_dir / "file-hashes.json")
    problems = produce.source_problems(manifest.entries, ctx, manifest)
    if problems:
        raise BuildError("\n".join(problems))
    keys = {}
    for e in manifest.entries:
        src = produce.source_file(e, ctx)
        source_hash = hasher.hash(src) if src else None
        extras = [hasher.hash(f) for f in produce.extra_files(e, ctx)]
        if extras:
            source_hash = [source_hash, *extras]
        keys[(e.kind, e.name)] = entry_key(e, source_hash, manifest.speech)
    hasher.save()

    state_path = out_dir / STATE_FILE
    old_state = _read_json(state_path, {})
    new_state = {}
    stats = Stats()
    to_build = []
    for e in manifest.entries:
        label = f"{e.kind}/{e.name}"
        key = keys[(e.kind, e.name)]
        old = old_state.get(label)
        if old and old.get("key") == key:
            try:
                st = os.stat(out_dir / old["file"])
                if st.st_size == old["size"] and st.st_mtime_ns == old["mtime_ns"]:
                    new_state[label] = old
                    stats.up_to_date.append(label)
                    continue
            except (OSError, KeyError):
                pass
        if not (cache_dir / "objects" / key / "info.json").exists():
            to_build.append(e)

    missing_tools = {}
    for e in to_build:
        for tool in produce.tools_for(e):
            if shutil.which(tool) is None:
                missing_tools.setdefault(tool, []).append(f"{e.kind} '{e.name}'")
    if missing_tools:
        raise BuildError("\n".join(
            f"{tool} not found (needed for {', '.join(users)}): install the Debian package "
            f"'{produce.TOOL_PACKAGES.get(tool, tool)}' (scripts/setup installs it)"
            for tool, users in sorted(missing_tools.items())))

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = {pool.submit(_build_into_cache, e, ctx, cache_dir, keys[(e.kind, e.name)]): e
                   for e in to_build}
        for f in concurrent.futures.as_completed(futures):
            e = futures[f]
            try:
                f.result()
                stats.built.append(f"{e.kind}/{e.name}")
            except BuildError as err:
                problems.append(str(err))
    if problems:
        raise BuildError("\n".join(sorted(problems)))

    built = set(stats.built)
    for e in manifest.entries:
        label = f"{e.kind}/{e.name}"
        if label in new_state:
            continue
        obj = cache_dir / "objects" / keys[(e.kind, e.name)]
        meta = json.loads((obj / "info.json").read_text())
        rel = f"{SUBDIRS[e.kind]}/{e.name}{meta['suffix']}"
        (out_dir / SUBDIRS[e.kind]).mkdir(parents=True, exist_ok=True)
        _copy_atomic(obj / ("data" + meta["suffix"]), out_dir / rel)
        st = os.stat(out_dir / rel)
        new_state[label] = {"key": keys[(e.kind, e.name)], "file": rel, "size": st.st_size,
                            "mtime_ns": st.st_mtime_ns, "info": meta["info"]}
        if label not in built:
            stats.from_cache.append(label)

    # Files of entries that were dropped or changed type go, so the folder holds what the
    # catalog lists and nothing else we made.
    live_files = {s["file"] for s in new_state.values()}
    for label, old in old_state.items():
        if old.get("file") not in live_files:
            try:
                os.remove(out_dir / old["file"])
                stats.removed.append(label)
            except (OSError, KeyError):
                pass

    catalog = {"format": 1}
    for kind in SUBDIRS:
        catalog[kind] = {}
    for e in manifest.entries:
        s = new_state[f"{e.kind}/{e.name}"]
        catalog[e.kind][e.name] = {"file": s["file"], **s["info"]}
    out_dir.mkdir(parents=True, exist_ok=True)
    _write_if_changed(out_dir / "catalog.json", catalog)
    _write_if_changed(out_dir / "credits.json", _credits(manifest, manifest.entries))
    _write_if_changed(state_path, new_state)
    if log:
        log(stats.summary())
    return stats

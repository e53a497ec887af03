"""The asset builder end to end on small manifests in a scratch folder."""

import json
import os
import shutil
import tempfile
import unittest
import wave
from contextlib import contextmanager
from pathlib import Path

from lumira_assets import builder, manifest, speech_score
from lumira_assets.produce import BuildError

HAVE_TOOLS = all(shutil.which(t) for t in ("sox", "flite", "rsvg-convert"))

SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="10" height="5" viewBox="0 0 10 5">
<rect width="10" height="5" fill="#{colour}"/></svg>"""


@contextmanager
def no_programs():
    """Runs the body with an empty PATH: any tool the builder starts would fail."""
    saved = os.environ.get("PATH", "")
    empty = tempfile.mkdtemp()
    os.environ["PATH"] = empty
    try:
        yield
    finally:
        os.environ["PATH"] = saved
        os.rmdir(empty)


class Scratch(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)
        self.out, self.cache, self.npm = self.dir / "out", self.dir / "cache", self.dir / "npm"
        self.picture = self.dir / "usr" / "share" / "pic.svg"
        self.picture.parent.mkdir(parents=True)
        self.picture.write_text(SVG.format(colour="f00"))

    def write_manifest(self, assets, npm=None):
        path = self.dir / "manifest.json"
        path.write_text(json.dumps({"npm": npm or {}, "speech": {"credit": "voice people",
                                                                  "licence": "BSD"},
                                    "assets": assets}))
        return path

    def build(self, path):
        return builder.build(path, self.out, self.cache, self.npm, jobs=2, log=None)

    def catalog(self):
        return json.loads((self.out / "catalog.json").read_text())

    def picture_entry(self, **extra):
        return {"name": "pic", "kind": "sprite", "convert": "rsvg -w 40",
                "package": {"debian": "fake-pictures", "file": str(self.picture)},
                "licence": "CC0-1.0", "credit": "Pic Author", **extra}


@unittest.skipUnless(HAVE_TOOLS, "needs sox, flite and rsvg-convert")
class CachingTest(Scratch):
    def setUp(self):
        super().setUp()
        self.manifest = self.write_manifest([
            {"name": "click", "kind": "audio", "generate": "click"},
            {"name": "hello", "kind": "audio", "speak": "Hello there."},
            self.picture_entry(),
        ])

    def test_second_build_runs_nothing_and_writes_nothing(self):
        first = self.build(self.manifest)
        self.assertEqual(sorted(first.built), ["audio/click", "audio/hello", "sprite/pic"])
        files = sorted(p for p in self.out.rglob("*") if p.is_file())
        before = {p: p.stat().st_mtime_ns for p in files}
        with no_programs():
            second = self.build(self.manifest)
        self.assertEqual(second.built, [])
        self.assertEqual(second.from_cache, [])
        self.assertEqual(len(second.up_to_date), 3)
        self.assertEqual({p: p.stat().st_mtime_ns for p in files}, before)

    def test_changed_source_rebuilds_only_its_entry(self):
        self.build(self.manifest)
        self.picture.write_text(SVG.format(colour="00f"))
        again = self.build(self.manifest)
        self.assertEqual(again.built, ["sprite/pic"])
        self.assertEqual(sorted(again.up_to_date), ["audio/click", "audio/hello"])

    def test_changed_entry_text_rebuilds_it(self):
        self.build(self.manifest)
        data = json.loads(self.manifest.read_text())
        data["assets"][1]["speak"] = "Goodbye, my friend, goodbye."
        self.manifest.write_text(json.dumps(data))
        short = self.catalog()["audio"]["hello"]["length"]
        again = self.build(self.manifest)
        self.assertEqual(again.built, ["audio/hello"])
        self.assertGreater(self.catalog()["audio"]["hello"]["length"], short)

    def test_fresh_output_folder_is_filled_from_the_cache(self):
        self.build(self.manifest)
        shutil.rmtree(self.out)
        with no_programs():
            again = self.build(self.manifest)
        self.assertEqual(sorted(again.from_cache), ["audio/click", "audio/hello", "sprite/pic"])
        self.assertTrue((self.out / "sprites" / "pic.png").is_file())

    def test_damaged_output_file_is_replaced(self):
        self.build(self.manifest)
        target = self.out / "audio" / "click.wav"
        good = target.read_bytes()
        target.write_bytes(b"junk")
        with no_programs():
            again = self.build(self.manifest)
        self.assertEqual(again.from_cache, ["audio/click"])
        self.assertEqual(target.read_bytes(), good)

    def test_dropped_entry_leaves_folder_and_catalog(self):
        self.build(self.manifest)
        data = json.loads(self.manifest.read_text())
        data["assets"] = [a for a in data["assets"] if a["name"] != "click"]
        self.manifest.write_text(json.dumps(data))
        again = self.build(self.manifest)
        self.assertEqual(again.removed, ["audio/click"])
        self.assertFalse((self.out / "audio" / "click.wav").exists())
        self.assertNotIn("click", self.catalog()["audio"])


@unittest.skipUnless(HAVE_TOOLS, "needs sox, flite and rsvg-convert")
class OutputTest(Scratch):
    def test_catalog_sizes_lengths_and_credits(self):
        path = self.write_manifest([
            {"name": "right", "kind": "audio", "generate": "chime-right"},
            {"name": "hello", "kind": "audio", "speak": "Hello there."},
            self.picture_entry(),
            {"name": "logo", "kind": "sprite", "generate": "logo", "convert": "rsvg -w 64"},
        ])
        self.build(path)
        cat = self.catalog()
        # 40 wide from the conversion, height kept in proportion (10 x 5 source).
        self.assertEqual(cat["sprite"]["pic"], {"file": "sprites/pic.png", "width": 40,
                                                "height": 20})
        self.assertEqual(cat["sprite"]["logo"]["width"], 64)
        for name in ("right", "hello"):
            item = cat["audio"][name]
            with wave.open(str(self.out / item["file"])) as w:
                self.assertAlmostEqual(item["length"], w.getnframes() / w.getframerate(), 5)
                if name == "hello":
                    self.assertEqual((w.getframerate(), w.getnchannels()), (22050, 1))
            self.assertGreater(item["length"], 0.3)
        credits = json.loads((self.out / "credits.json").read_text())["sources"]
        by_package = {c["package"]: c for c in credits}
        # Our own generators need no credit; the package file and the voice do.
        self.assertEqual(set(by_package), {"fake-pictures", "flite"})
        self.assertEqual(by_package["fake-pictures"]["author"], "Pic Author")
        self.assertEqual(by_package["fake-pictures"]["licence"], "CC0-1.0")
        self.assertEqual(by_package["fake-pictures"]["assets"],
                         [{"kind": "sprite", "name": "pic"}])

    def test_text_is_spoken_not_read_as_options(self):
        path = self.write_manifest([{"name": "dash", "kind": "audio", "speak": "-o /tmp/x"}])
        self.build(path)
        self.assertGreater(self.catalog()["audio"]["dash"]["length"], 0.3)


def tiny_midi(path, seconds=6):
    """A format-0 MIDI file: a soft piano arpeggio, a note every quarter second."""
    events = bytearray([0x00, 0xC0, 0x00])  # piano
    for i in range(seconds * 4):
        note = (60, 64, 67, 72)[i % 4]
        events += bytes([0x00, 0x90, note, 80, 0x60, 0x80, note, 0])  # 96 ticks = 0.25 s
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    header = b"MThd" + (6).to_bytes(4, "big") + bytes([0, 0, 0, 1, 0, 192])  # 192 ticks/beat
    track = b"MTrk" + len(events).to_bytes(4, "big") + bytes(events)
    path.write_bytes(header + track)  # 120 bpm: 192 ticks = 0.5 s


SOUNDFONT = Path("/usr/share/sounds/sf2/TimGM6mb.sf2")


@unittest.skipUnless(HAVE_TOOLS and shutil.which("fluidsynth") and SOUNDFONT.is_file(),
                     "needs fluidsynth and a General MIDI soundfont")
class TuneTest(Scratch):
    def test_tune_renders_to_ogg_at_its_loudness_and_credits_both_sources(self):
        from lumira_assets import loudness  # noqa: PLC0415
        tune = self.dir / "usr" / "share" / "tune.mid"
        tiny_midi(tune)
        path = self.write_manifest([{
            "name": "tune", "kind": "audio", "title": "Arpeggio", "loudness": -20,
            "package": {"debian": "fake-tunes", "file": str(tune)},
            "soundfont": {"debian": "fake-sf", "file": str(SOUNDFONT), "licence": "GPL-2.0",
                          "credit": "SF Author"},
            "convert": "sox trim 0 4 fade t 0.2 4 0.5",
            "licence": "GPL-2.0", "credit": "Tune Author"}])
        self.build(path)
        item = self.catalog()["audio"]["tune"]
        self.assertEqual(item["file"], "audio/tune.ogg")
        self.assertAlmostEqual(item["length"], 4.0, delta=0.05)
        self.assertAlmostEqual(loudness.integrated(self.out / item["file"]), -20, delta=1.5)
        credits = {c["package"]: c for c in
                   json.loads((self.out / "credits.json").read_text())["sources"]}
        self.assertEqual(credits["fake-tunes"]["author"], "Tune Author")
        self.assertEqual(credits["fake-sf"]["author"], "SF Author")
        self.assertEqual(credits["fake-sf"]["assets"],
                         [{"kind": "audio", "name": "tune", "title": "Arpeggio"}])

    def test_a_tune_needs_its_soundfont(self):
        tune = self.dir / "t.mid"
        tiny_midi(tune)
        path = self.write_manifest([{"name": "t", "kind": "audio", "licence": "MIT",
                                     "package": {"debian": "x", "file": str(tune)}}])
        with self.assertRaises(BuildError) as err:
            self.build(path)
        self.assertIn("soundfont", str(err.exception))


class MissingSourcesTest(Scratch):
    def test_missing_files_name_the_package_to_install(self):
        path = self.write_manifest([
            {"name": "gone", "kind": "font", "licence": "OFL-1.1",
             "package": {"debian": "fonts-nowhere", "file": "/usr/share/nowhere/x.ttf"}},
            {"name": "dog", "kind": "sprite", "licence": "CC-BY-4.0",
             "package": {"npm": "@pics/svg", "file": "dog.svg"}},
        ], npm={"@pics/svg": "1.2.3"})
        with self.assertRaises(BuildError) as err:
            self.build(path)
        message = str(err.exception)
        self.assertIn("Debian package 'fonts-nowhere'", message)
        self.assertIn("@pics/svg@1.2.3", message)
        self.assertIn(str(self.npm), message)
        self.assertFalse((self.out / "catalog.json").exists())

    def install_npm(self, name, version, files=()):
        root = self.npm / "node_modules" / name
        root.mkdir(parents=True)
        (root / "package.json").write_text(json.dumps({"name": name, "version": version}))
        for f in files:
            (root / f).write_text(SVG.format(colour="0f0"))

    def test_npm_package_at_another_version_or_without_the_file(self):
        entry = {"name": "dog", "kind": "sprite", "licence": "CC-BY-4.0",
                 "package": {"npm": "@pics/svg", "file": "dog.svg"}}
        path = self.write_manifest([entry], npm={"@pics/svg": "1.2.3"})
        self.install_npm("@pics/svg", "1.0.0", files=["dog.svg"])
        with self.assertRaises(BuildError) as err:
            self.build(path)
        self.assertIn("@pics/svg is at 1.0.0, the manifest pins 1.2.3", str(err.exception))

        path = self.write_manifest([entry], npm={"@pics/svg": "1.0.0"})
        (self.npm / "node_modules" / "@pics/svg" / "dog.svg").unlink()
        with self.assertRaises(BuildError) as err:
            self.build(path)
        self.assertIn("sprite 'dog'", str(err.exception))
        self.assertIn("check the file", str(err.exception))

    def test_one_message_per_missing_debian_package(self):
        path = self.write_manifest([
            {"name": f"n{i}", "kind": "font", "licence": "OFL-1.1",
             "package": {"debian": "fonts-nowhere", "file": f"/usr/share/nowhere/{i}.ttf"}}
            for i in range(6)])
        with self.assertRaises(BuildError) as err:
            self.build(path)
        lines = str(err.exception).splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("font 'n0'", lines[0])
        self.assertIn("and 2 more", lines[0])

    def test_missing_program_names_its_package(self):
        path = self.write_manifest([{"name": "c", "kind": "audio", "generate": "click"}])
        with no_programs(), self.assertRaises(BuildError) as err:
            self.build(path)
        self.assertIn("'sox'", str(err.exception))


class ManifestTest(unittest.TestCase):
    def test_bad_entries_are_refused_with_their_name(self):
        pkg = {"debian": "p", "file": "/usr/share/p/a.png"}
        cases = [
            ({"name": "../up", "kind": "sprite", "generate": "logo"}, "bad or missing name"),
            ({"name": "a/b", "kind": "sprite", "generate": "logo"}, "bad or missing name"),
            ({"name": "x", "kind": "video", "generate": "logo"}, "kind must be"),
            ({"name": "x", "kind": "sprite"}, "exactly one of"),
            ({"name": "x", "kind": "audio", "generate": "click", "speak": "hi"}, "exactly one"),
            ({"name": "x", "kind": "sprite", "package": pkg}, "licence"),
            ({"name": "x", "kind": "sprite", "licence": "MIT",
              "package": {"debian": "p", "file": "rel/a.png"}}, "absolute path"),
            ({"name": "x", "kind": "sprite", "licence": "MIT",
              "package": {"npm": "q", "file": "a.svg"}}, "no pinned version"),
            ({"name": "x", "kind": "sprite", "licence": "MIT",
              "package": {"npm": "pinned", "file": "../../etc/a.svg"}}, "inside its package"),
            ({"name": "x", "kind": "sprite", "speak": "hello"}, "makes audio"),
            ({"name": "x", "kind": "audio", "speak": "hi", "soundfont": pkg}, "packaged tune"),
            ({"name": "x", "kind": "audio", "licence": "MIT", "package": pkg,
              "soundfont": pkg}, "soundfont needs its 'licence'"),
            ({"name": "x", "kind": "audio", "licence": "MIT", "package": pkg,
              "loudness": "loud"}, "LUFS"),
        ]
        for entry, expected in cases:
            with self.subTest(entry=entry):
                text = json.dumps({"npm": {"pinned": "1.0.0"}, "assets": [entry]})
                with self.assertRaises(manifest.ManifestError) as err:
                    manifest.parse(text)
                self.assertIn(expected, str(err.exception))

    def test_same_name_twice_in_one_kind_is_refused_but_not_across_kinds(self):
        a = {"name": "x", "kind": "audio", "generate": "click"}
        b = {"name": "x", "kind": "sprite", "generate": "logo"}
        manifest.parse(json.dumps({"assets": [a, b]}))
        with self.assertRaises(manifest.ManifestError):
            manifest.parse(json.dumps({"assets": [a, dict(a)]}))

    def test_generator_must_exist_and_make_the_right_kind(self):
        for entry, expected in [
            ({"name": "x", "kind": "audio", "generate": "no-such"}, "unknown generator"),
            ({"name": "x", "kind": "sprite", "generate": "click"}, "makes a audio"),
            ({"name": "x", "kind": "sprite", "generate": "logo", "convert": "rsvg -w big"},
             "rsvg [-w N]"),
        ]:
            with self.subTest(entry=entry), tempfile.TemporaryDirectory() as d:
                path = Path(d) / "m.json"
                path.write_text(json.dumps({"assets": [entry]}))
                with self.assertRaises(BuildError) as err:
                    builder.build(path, Path(d) / "o", Path(d) / "c", Path(d) / "n", log=None)
                self.assertIn(expected, str(err.exception))

    def test_the_project_manifest_is_valid(self):
        root = Path(__file__).resolve().parents[3]
        m = manifest.load(root / "assets" / "manifest.json")
        names = {(e.kind, e.name) for e in m.entries}
        # Names the app loads directly.
        for needed in [("audio", "click"), ("audio", "ta-ding3"), ("audio", "Aviso"),
                       ("audio", "somTorre"), ("audio", "acerto"), ("audio", "erro"),
                       ("font", "andika"), ("font", "dejavu")]:
            self.assertIn(needed, names)
        self.assertTrue(all("@" not in v and v[0].isdigit() for v in m.npm_pins.values()))


HAVE_RECOGNISER = HAVE_TOOLS and bool(
    shutil.which("pocketsphinx_continuous") or shutil.which("pocketsphinx")) and Path(
    "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict").is_file()


@unittest.skipUnless(HAVE_RECOGNISER, "needs flite, sox and pocketsphinx with its English model")
class SpeechCheckTest(Scratch):
    def check(self, path):
        import io
        from contextlib import redirect_stdout

        import speech_check
        out = io.StringIO()
        with redirect_stdout(out):
            rc = speech_check.main(["--manifest", str(path), "--assets", str(self.out)])
        return rc, out.getvalue()

    def test_right_speech_passes_and_swapped_speech_fails(self):
        path = self.write_manifest([
            {"name": "airport", "kind": "audio", "speak": "Where is the airport?"},
            {"name": "garden", "kind": "audio", "speak": "The dog is in the garden."},
        ])
        self.build(path)
        rc, out = self.check(path)
        self.assertEqual(rc, 0, out)
        a, b = self.out / "audio" / "airport.wav", self.out / "audio" / "garden.wav"
        a_bytes, b_bytes = a.read_bytes(), b.read_bytes()
        a.write_bytes(b_bytes)
        b.write_bytes(a_bytes)
        rc, out = self.check(path)
        self.assertEqual(rc, 1, out)
        self.assertIn("FAIL airport", out)
        self.assertIn("FAIL garden", out)


class SpeechScoreTest(unittest.TestCase):
    def test_words_heard_in_order(self):
        cases = [
            ("Where is the airport?", "where is the airport", 4),
            ("Where is the airport?", "where is a port", 2),
            ("Where is the airport?", "airport the is where", 1),
            ("I'm at the bank.", "i'm at the bank", 4),
            ("Go left.", "", 0),
        ]
        for text, heard, expected in cases:
            with self.subTest(text=text, heard=heard):
                ref = speech_score.reference_words(text)
                got, total = speech_score.recognised(ref, speech_score.words(heard))
                self.assertEqual((got, total), (expected, len(ref)))

    def test_names_without_pronunciation_are_not_expected(self):
        vocab = {"welcome", "to", "two"}
        self.assertEqual(speech_score.reference_words("Welcome to Lumira two.", vocab),
                         ["welcome", "to", "two"])


if __name__ == "__main__":
    unittest.main()

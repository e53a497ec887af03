"""Course content: the standard it is held to, its speech, its scenes and its spelling."""

import json
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from lumira_assets import course_content as cc
from lumira_assets import manifest, speech_score

HERE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(HERE))
import make_exercises  # noqa: E402
import spell_check  # noqa: E402


def gap(**turn):
    base = {"picture": "ex-hotel", "sentence": "The hotel is ___ the bank in town.",
            "right": "opposite", "wrong": ["between", "along"]}
    base.update(turn)
    return base


def content(*turns, **extra):
    c = {"scene": "Game14", "controller": "Game8", "layout": "gap", "spoken": "audio",
         "course": {"lesson": 4, "task": 2}, "theme": "Places", "instruction": "Click.",
         "turns": list(turns)}
    c.update(extra)
    return c


class Standard(unittest.TestCase):
    def test_turns_that_break_the_checklist_are_named(self):
        cases = [
            (gap(), None),
            (gap(sentence="The hotel is the bank in town."), "exactly one gap"),
            (gap(sentence="The hotel is ___ ___ the bank."), "exactly one gap"),
            (gap(sentence="It is ___."), "5 to 14 words"),
            (gap(wrong=["between"]), "two wrong answers"),
            (gap(wrong=["opposite", "along"]), "listed twice"),
            (gap(sentence="I need an ___ for lunch today.", right="apple",
                 wrong=["banana", "pear"]), "fits only some answers"),
            (gap(sentence="Use a ___ to draw a straight line.", right="ruler",
                 wrong=["globe", "bell"]), None),
            (gap(sentence="The hotel is ___ the bank, on the other side of the long street."),
             "at most 12 words"),
        ]
        for turn, problem in cases:
            with self.subTest(turn=turn["sentence"]):
                found = cc.problems(content(turn))
                if problem is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(problem in p for p in found), found)

    def test_a_file_is_either_course_or_practice(self):
        both = content(gap(), practice={"picture": "x"})
        self.assertTrue(any("exactly one of" in p for p in cc.problems(both)))

    def test_spoken_lines_are_the_complete_sentences_and_the_prompts(self):
        c = content(gap(), gap(sentence="Turn left ___ the lights, please.", right="at"))
        self.assertEqual(cc.spoken_lines(c), [
            ("Game14-ex1", "The hotel is opposite the bank in town."),
            ("Game14-ex2", "Turn left at the lights, please.")])
        listen = {"scene": "Game6", "layout": "listen", "turns": [{"say": "Sam is ill."}]}
        self.assertEqual(cc.spoken_lines(listen), [("Game6-ex1-prompt", "Sam is ill.")])
        self.assertEqual(cc.spoken_lines(content(gap(), spoken=None)), [])


class Speech(unittest.TestCase):
    def test_word_error_counts(self):
        cases = [
            ("the hotel is here", "the hotel is here", 0),
            ("the hotel is here", "the hotel here", 1),
            ("the hotel is here", "the motel is here", 1),
            ("the hotel is here", "the hotel is over here", 1),
            ("the hotel is here", "", 4),
        ]
        for said, heard, errors in cases:
            with self.subTest(said=said, heard=heard):
                self.assertEqual(speech_score.word_errors(said.split(), heard.split()), errors)

    def test_a_name_the_recogniser_does_not_know_matches_a_few_heard_words(self):
        tokens = speech_score.reference_tokens("Welcome to Lumira two", {"welcome", "to", "two"})
        self.assertEqual(tokens, ["welcome", "to", None, "two"])
        self.assertEqual(speech_score.word_errors(tokens, "welcome to loo mira two".split()), 0)
        self.assertEqual(speech_score.word_errors(tokens, "welcome to two".split()), 0)
        self.assertEqual(speech_score.word_errors(tokens, "hello to loo mira".split()), 2)

    def test_the_manifest_speaks_every_line_of_the_content_folder(self):
        d = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, d)
        (d / "content").mkdir()
        (d / "content" / "Game14.json").write_text(json.dumps(content(gap())))
        (d / "manifest.json").write_text(json.dumps({"content": "content", "assets": []}))
        spoken = [(e.name, e.raw["speak"]) for e in manifest.load(d / "manifest.json").entries]
        self.assertEqual(spoken, [("Game14-ex1", "The hotel is opposite the bank in town.")])


class Scenes(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)
        (self.dir / "content").mkdir()
        (self.dir / "scenes").mkdir()
        (self.dir / "content" / "Game14.json").write_text(json.dumps(content(gap(), gap())))

    def test_check_fails_until_the_scenes_are_written_and_again_after_an_edit(self):
        self.assertEqual(make_exercises.main(["--assets", str(self.dir), "--check"]), 1)
        self.assertEqual(make_exercises.main(["--assets", str(self.dir)]), 0)
        self.assertEqual(make_exercises.main(["--assets", str(self.dir), "--check"]), 0)
        edited = content(gap(), gap(right="behind"))
        (self.dir / "content" / "Game14.json").write_text(json.dumps(edited))
        self.assertEqual(make_exercises.main(["--assets", str(self.dir), "--check"]), 1)

    def test_a_turn_is_a_row_with_one_acerto_control(self):
        make_exercises.main(["--assets", str(self.dir)])
        scene = json.loads((self.dir / "scenes" / "Game14.json").read_text())
        controller = scene["objects"][0]["components"][0]
        self.assertEqual(controller["type"], "Game8")
        self.assertEqual(controller["exercicios"],
                         ["Canvas/Exercicios/ex1", "Canvas/Exercicios/ex2"])
        text = json.dumps(scene)
        self.assertEqual(text.count('"string": "acerto"'), 2)
        self.assertEqual(text.count('"clip": "Game14-ex2"'), 1)


class Spelling(unittest.TestCase):
    def setUp(self):
        if not shutil.which("hunspell"):
            self.skipTest("hunspell is not installed")
        self.dir = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.dir)
        for sub in ("content", "scenes", "templates", "game/content", "game/shell"):
            (self.dir / sub).mkdir(parents=True)
        (self.dir / "game/shell/dialogo.h").write_text('const char* t = "Do you want to quit?";')

    def run_check(self, sentence, words=""):
        (self.dir / "content" / "G.json").write_text(json.dumps(content(gap(sentence=sentence))))
        (self.dir / "words.txt").write_text(words)
        return spell_check.main(["--assets", str(self.dir), "--game", str(self.dir / "game")])

    def test_a_misspelt_word_fails_and_a_listed_name_passes(self):
        self.assertEqual(self.run_check("The hotel is ___ the bank in town."), 0)
        self.assertEqual(self.run_check("The hotel is ___ teh bank in town."), 1)
        self.assertEqual(self.run_check("The hotel is ___ the bank in Lumira."), 1)
        self.assertEqual(self.run_check("The hotel is ___ the bank in Lumira.", "Lumira\n"), 0)


if __name__ == "__main__":
    unittest.main()

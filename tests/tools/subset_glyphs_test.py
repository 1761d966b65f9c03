#!/usr/bin/python3
"""tools/subset-glyphs, on sources of its own in a scratch folder and the font the build uses: which
characters of a source are the game's texts, the subset it makes of them, the same bytes on every
run, and a build that fails for a character the font cannot give.

    subset_glyphs_test.py FONT
"""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont

TOOL = Path(__file__).resolve().parents[2] / "tools" / "subset-glyphs"
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
loader = importlib.machinery.SourceFileLoader("subset_glyphs", str(TOOL))
subset_glyphs = importlib.util.module_from_spec(
    importlib.util.spec_from_loader("subset_glyphs", loader))
loader.exec_module(subset_glyphs)
FONT = None

# (what, file name, source, the characters that are texts)
SOURCES = (
    ("C++ literals, not comments or identifiers", "a.cpp",
     '// 注释\nconst int 猜数 = 1; /* 块\n注释 */\nconst char* t = "大了";\n', "了大"),
    ("C++ escapes, character literals, a comment mark inside a string", "b.h",
     'auto a = "\\"小//"; char b = \'是\'; // 否\n', "小是"),
    ("C++ digit separators are no quotes", "c.cpp",
     "long n = 1'000'000; // 否'\nauto s = \"确\"; // '定\n", "确"),
    ("C++ raw strings, with prefixes", "d.cpp",
     'auto r = R"x(一")x"; auto u = u8R"(二)";\nauto w = L"三"; auto c = L\'四\';\n', "一三二四"),
    ("JavaScript strings and templates, not comments", "e.js",
     '// 注\nconst a = "http://游"; /* 戏 */ const b = `结${x}束`;\nconst c = \'/*\' + "停";\n',
     "停束游结"),
    ("HTML text and attributes, not comments", "f.html",
     '<p title="标题">正文</p><!-- 注释 -->\n', "文标正题"),
)


def run_tool(*arguments, **options):
    return subprocess.run([str(TOOL), *map(str, arguments)], capture_output=True, text=True,
                          **options)


class SubsetGlyphs(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="dravelo-glyphs.")
        self.addCleanup(scratch.cleanup)
        self.folder = Path(scratch.name)

    def write(self, name, text):
        path = self.folder / "sources" / name
        path.parent.mkdir(exist_ok=True)
        path.write_text(text, encoding="utf-8")
        return path

    def test_the_texts_of_each_kind_of_source(self):
        for what, name, source, characters in SOURCES:
            with self.subTest(what):
                found = subset_glyphs.characters_of([self.write(name, source)])
                self.assertEqual("".join(sorted(found)), characters)

    def test_the_subset_has_exactly_the_characters_and_is_the_same_every_time(self):
        sources = [self.write(name, source) for _, name, source, _ in SOURCES]
        characters = "".join(sorted(set("".join(each[3] for each in SOURCES))))
        made = []
        # Another run, at another time, in another time zone, with another build date.
        for output, environment in (("one", {}), ("two", {"TZ": "Asia/Shanghai",
                                                          "SOURCE_DATE_EPOCH": "1"})):
            result = run_tool("--font", FONT, "--output-dir", self.folder / output, *sources,
                              env=dict(os.environ, **environment))
            self.assertEqual(result.returncode, 0, result.stderr)
            made.append({path.name: path.read_bytes()
                         for path in sorted((self.folder / output).iterdir())})
        self.assertEqual(list(made[0]), ["dravelo-glyphs.ttf", "dravelo-glyphs.txt",
                                         "dravelo-glyphs.woff2"])
        self.assertEqual(made[0], made[1])
        self.assertEqual(made[0]["dravelo-glyphs.txt"].decode("utf-8"), characters)
        for flavour in ("ttf", "woff2"):
            with self.subTest(flavour):
                font = TTFont(self.folder / "one" / f"dravelo-glyphs.{flavour}")
                self.assertEqual("".join(sorted(map(chr, font.getBestCmap()))), characters)
                names = font["name"]
                self.assertIn("Apache", names.getDebugName(13))  # the licence is kept
                self.assertIn("subset", names.getDebugName(10))  # and says what was made

    def test_a_character_the_font_cannot_give_fails_the_build(self):
        cases = (("no glyph", "\ue000", "has no glyph"),
                 ("not full width", "é", "not a full-width character"))
        for what, character, why in cases:
            with self.subTest(what):
                source = self.write("texts.cpp", f'auto fine = "大"; auto odd = "{character}";\n')
                result = run_tool("--font", FONT, "--output-dir", self.folder / "out", source)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(f"{source}: {character} (U+{ord(character):04X})", result.stderr)
                self.assertIn(why, result.stderr)
                self.assertNotIn("大", result.stderr)
                self.assertFalse((self.folder / "out" / "dravelo-glyphs.woff2").exists())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    FONT = sys.argv.pop(1)
    unittest.main(verbosity=2)

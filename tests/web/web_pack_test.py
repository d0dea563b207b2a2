"""scripts/web-pack.py: which files go in the first load, which letters the fonts keep, and the
list of both loads with the first load's size check."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "web-pack.py")
found = importlib.util.spec_from_file_location("web_pack", SCRIPT)
web_pack = importlib.util.module_from_spec(found)
found.loader.exec_module(web_pack)


def patterns():
    with open(os.path.join(ROOT, "web", "first-load.txt"), encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


class FirstLoad(unittest.TestCase):
    def test_the_menus_files_come_first_and_the_tables_cards_later(self):
        cases = {
            "/assets/sounds/Ding.wav": True,
            "/assets/cards/ui/button_gold.png": True,
            "/assets/cards/avatars/avatar_03.png": True,
            "/assets/cards/background_4.png": True,
            "/assets/cards/face_6/52_JK.png": True,   # the loading screen's fan
            "/assets-src/localization/strings.tsv": True,
            "/assets-src/fonts/NotoSans-Regular.ttf": True,
            "/assets/cards/face_6/00_2C.png": False,
            "/assets/cards/back_0.png": False,
            "/assets/cards/table_0.png": False,
            # * stays within its folder
            "/assets/cards/ui/deeper/x.png": False,
        }
        p = patterns()
        for page, first in cases.items():
            with self.subTest(page=page):
                self.assertEqual(web_pack.in_first(page, p), first)


class Letters(unittest.TestCase):
    def test_every_text_is_read_screen_texts_data_strings_and_literals(self):
        with tempfile.TemporaryDirectory() as d:
            assets, src = os.path.join(d, "assets"), os.path.join(d, "src")
            os.makedirs(os.path.join(assets, "localization"))
            os.makedirs(os.path.join(assets, "menu"))
            os.makedirs(src)
            with open(os.path.join(assets, "localization", "strings.tsv"), "w", encoding="utf-8") as f:
                f.write("# a comment with Ω\nkey\tEnglish\tहिन्दी\tગુજરાતી\n")
            with open(os.path.join(assets, "menu", "x.json"), "w", encoding="utf-8") as f:
                json.dump({"title": "₹ Prize", "list": ["Ünder"]}, f)
            with open(os.path.join(src, "a.cpp"), "w", encoding="utf-8") as f:
                f.write('auto s = "\\u2660 mark"; // — note\n')
            letters = set("".join(t for _, t in web_pack.text_letters(assets, src)))
        for c in "Eहીગ₹Ü♠—":
            self.assertIn(c, letters)
        self.assertNotIn("Ω", letters)  # comments of the table are no text


class Manifest(unittest.TestCase):
    def run_manifest(self, d, limit):
        return subprocess.run([sys.executable, SCRIPT, "manifest", "--web-dir", d,
                               "--limit", str(limit)], capture_output=True, text=True)

    def test_lists_both_loads_and_fails_over_the_limit(self):
        with tempfile.TemporaryDirectory() as d:
            files = {"index.html": b"<html>" * 100, "rummy.js": b"var a;" * 1000,
                     "rummy.wasm": os.urandom(5000), "rummy.data": b"\0" * 20000,
                     "rummy-later.data": os.urandom(3000), "rummy-later.json": b"{}"}
            for name, body in files.items():
                with open(os.path.join(d, name), "wb") as f:
                    f.write(body)
            r = self.run_manifest(d, 1 << 20)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(d, "load.json"), encoding="utf-8") as f:
                doc = json.load(f)
            self.assertEqual([e["url"] for e in doc["first"]],
                             ["index.html", "rummy.data", "rummy.js", "rummy.wasm"])
            self.assertEqual([e["url"] for e in doc["later"]],
                             ["rummy-later.data", "rummy-later.json"])
            self.assertEqual(doc["firstGzip"], sum(e["gzip"] for e in doc["first"]))
            # Random bytes do not compress; zeros do: the count is of what goes over the wire.
            wasm = next(e for e in doc["first"] if e["url"] == "rummy.wasm")
            data = next(e for e in doc["first"] if e["url"] == "rummy.data")
            self.assertGreater(wasm["gzip"], 5000)
            self.assertLess(data["gzip"], 1000)
            version = doc["version"]

            with open(os.path.join(d, "rummy.wasm"), "wb") as f:
                f.write(os.urandom(5000))
            r = self.run_manifest(d, doc["firstGzip"] - 1000)
            self.assertEqual(r.returncode, 1)
            self.assertIn("over its limit", r.stderr)
            with open(os.path.join(d, "load.json"), encoding="utf-8") as f:
                self.assertNotEqual(json.load(f)["version"], version)  # a new build, a new version

    def test_a_missing_later_load_is_an_error(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "index.html"), "w") as f:
                f.write("x")
            r = self.run_manifest(d, 1 << 20)
            self.assertEqual(r.returncode, 1)
            self.assertIn("rummy-later.data is missing", r.stderr)


if __name__ == "__main__":
    unittest.main()

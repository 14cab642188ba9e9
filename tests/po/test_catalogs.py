"""Every catalog of po/ against the template: each of its texts translated,
none fuzzy, none left over from texts the game no longer has, checked by
msgfmt and msgcmp as a translator's tools would, and each translation with
the line breaks and numbers of its source text."""

import os
import re
import subprocess
import sys
import unicodedata
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import catalogs  # noqa: E402

# Scripts that write with the full-width forms of East Asian text.
_FULL_WIDTH_SCRIPTS = ("ja", "zh", "ko")


def _numbers(text):
    return sorted(re.findall(r"\d+", unicodedata.normalize("NFKC", text)))


def _placeholders(text):
    return sorted(re.findall(r"%\d\$s", text))


class Catalogs(unittest.TestCase):
    def setUp(self):
        self.template = [e for e in catalogs.read_po(catalogs.template_path()) if e["msgid"]]
        self.assertTrue(self.template, "the template has no text")
        self.assertTrue(catalogs.languages(), "po/LINGUAS lists no language")

    def test_the_template_tags_each_text_of_a_play_once(self):
        tags = [e["tag"] for e in self.template if e["tag"]]
        self.assertEqual(len(tags), len(set(tags)), "a tag given twice")
        for needed in ("memorise", "play-over", "series-over", "miss", "version-line",
                       "program-name", "how-to-play", "rating-0", "rating-5-advice"):
            self.assertIn(needed, tags)

    def test_msgfmt_and_msgcmp_take_every_catalog_whole(self):
        for language in catalogs.languages():
            with self.subTest(language=language):
                path = catalogs.catalog_path(language)
                made = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, path],
                                      capture_output=True, text=True, check=False)
                self.assertEqual(made.returncode, 0, made.stderr)
                self.assertNotRegex(made.stderr, "fuzzy|untranslated", made.stderr)
                compared = subprocess.run(["msgcmp", path, catalogs.template_path()],
                                          capture_output=True, text=True, check=False)
                self.assertEqual(compared.returncode, 0, compared.stderr)

    def test_every_catalog_names_its_language_in_its_header(self):
        # The Linux program tells which catalog gettext answered with by it.
        for language in catalogs.languages():
            with self.subTest(language=language):
                header = next(e for e in catalogs.read_po(catalogs.catalog_path(language))
                              if e["msgid"] == "")
                self.assertIn(f"\nLanguage: {language}\n", "\n" + header["msgstr"])

    def test_every_translation_keeps_its_sources_lines_numbers_and_places(self):
        sources = {e["msgid"] for e in self.template}
        for language in catalogs.languages():
            entries = [e for e in catalogs.read_po(catalogs.catalog_path(language))
                       if e["msgid"] and not e["obsolete"]]
            for entry in entries:
                source, text = entry["msgid"], entry["msgstr"]
                with self.subTest(language=language, source=source):
                    self.assertIn(source, sources, "a translation of a text the game lacks")
                    self.assertNotIn("fuzzy", entry["flags"])
                    self.assertTrue(text, "not translated")
                    self.assertEqual(text.count("\n"), source.count("\n"), "line breaks")
                    self.assertNotIn("\r", text)
                    self.assertEqual(_numbers(text), _numbers(source), "numbers")
                    self.assertEqual(_placeholders(text), _placeholders(source), "places")
                    if language.split("-")[0] not in _FULL_WIDTH_SCRIPTS:
                        wide = [c for c in text if "\uff00" <= c <= "\uffef"]
                        self.assertFalse(wide, "half-width katakana or full-width forms")
            self.assertEqual({e["msgid"] for e in entries}, sources, language)

    def test_english_is_written_without_japanese(self):
        japanese = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")
        for tag, text in catalogs.texts("en").items():
            self.assertIsNone(japanese.search(text), f"{tag}: {text}")


if __name__ == "__main__":
    unittest.main()

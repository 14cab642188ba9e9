#!/usr/bin/env python3
"""Reads the version resource and the icon back from a Windows executable
and compares them with the program's version record: a Japanese block with
the record's strings, and an English one that names the program as the
English catalog does.

version_resource_test.py EXE RECORD_JSON
"""

import json
import os
import re
import struct
import sys
import unittest

import pefile

PE = None
RECORD = {}
ENGLISH_NAME = None

STRING_FIELDS = ("FileDescription", "ProductName", "LegalCopyright", "Comments",
                 "FileVersion", "ProductVersion")
ICON_SIZES = [16, 24, 32, 48, 256]
JAPANESE, ENGLISH, UTF16 = 0x0411, 0x0409, 1200
JAPANESE_TEXT = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")


def load_resources(path):
    """The executable with its resources read, and nothing else."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(
        directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    return pe


def resource_entries(pe, kind):
    """(resource id, data bytes) of every resource of one type."""
    found = []
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if type_entry.id != kind:
            continue
        for name_entry in type_entry.directory.entries:
            for language in name_entry.directory.entries:
                data = language.data.struct
                found.append((name_entry.id,
                              pe.get_data(data.OffsetToData, data.Size)))
    return found


def image_size(image):
    """Width and height of one icon image: PNG, or a bitmap of twice the height."""
    if image.startswith(b"\x89PNG\r\n\x1a\n"):
        return struct.unpack(">II", image[16:24])
    width, double_height = struct.unpack("<ii", image[4:12])
    return width, double_height // 2


def translations():
    """The (language, code page) pairs of the Translation value, read from the
    resource's bytes: pefile keeps only the last pair of a value that has several."""
    (_, data), = resource_entries(PE, pefile.RESOURCE_TYPE["RT_VERSION"])
    key = "Translation\0".encode("utf-16-le")
    at = data.index(key)
    header = at - 6  # wLength, wValueLength, wType before the key
    _, value_length, _ = struct.unpack_from("<HHH", data, header)
    value = header + (6 + len(key) + 3) // 4 * 4
    words = struct.unpack_from(f"<{value_length // 2}H", data, value)
    return list(zip(words[::2], words[1::2]))


class VersionResource(unittest.TestCase):
    def string_tables(self):
        tables = []
        for info in PE.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables.extend(info.StringTable)
        return tables

    def tables_by_language(self):
        tables = {}
        for table in self.string_tables():
            strings = {key.decode("utf-8"): value.decode("utf-8")
                       for key, value in table.entries.items()}
            tables[table.LangID.decode().lower()] = strings
        return tables

    def test_a_japanese_and_an_english_unicode_string_table(self):
        self.assertEqual(sorted(self.tables_by_language()),
                         sorted([f"{JAPANESE:04x}{UTF16:04x}", f"{ENGLISH:04x}{UTF16:04x}"]))

    def test_the_japanese_table_holds_every_string_of_the_record(self):
        strings = self.tables_by_language()[f"{JAPANESE:04x}{UTF16:04x}"]
        self.assertEqual(strings, {field: RECORD[field] for field in STRING_FIELDS})

    def test_the_english_table_names_the_program_as_the_english_catalog_does(self):
        strings = self.tables_by_language()[f"{ENGLISH:04x}{UTF16:04x}"]
        want = {field: RECORD[field] for field in STRING_FIELDS}
        want.update(FileDescription=ENGLISH_NAME, Comments=RECORD["EnglishComments"])
        self.assertEqual(strings, want)
        self.assertEqual(ENGLISH_NAME, "Porukamin")
        for field, text in strings.items():
            self.assertIsNone(JAPANESE_TEXT.search(text), f"{field}: {text}")

    def test_translations_are_japanese_and_english_unicode(self):
        self.assertEqual(translations(), [(JAPANESE, UTF16), (ENGLISH, UTF16)])

    def test_file_and_product_version_numbers_are_the_record_s(self):
        fixed = PE.VS_FIXEDFILEINFO[0]
        most = RECORD["Major"] << 16 | RECORD["Minor"]
        least = RECORD["Revision"] << 16
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (most, least))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (most, least))


class IconResource(unittest.TestCase):
    def test_one_icon_group_with_every_size_each_image_as_large_as_listed(self):
        groups = resource_entries(PE, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
        self.assertEqual(len(groups), 1)
        images = dict(resource_entries(PE, pefile.RESOURCE_TYPE["RT_ICON"]))
        group = groups[0][1]
        _, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((kind, count), (1, len(ICON_SIZES)))
        sizes = []
        for i in range(count):
            width, height, _, _, _, _, length, image_id = struct.unpack_from(
                "<BBBBHHIH", group, 6 + 14 * i)
            size = width or 256  # 0 stands for 256
            self.assertEqual(height or 256, size)
            self.assertIn(image_id, images)
            self.assertEqual(len(images[image_id]), length)
            self.assertEqual(image_size(images[image_id]), (size, size))
            sizes.append(size)
        self.assertEqual(sorted(sizes), ICON_SIZES)


if __name__ == "__main__":
    PE = load_resources(sys.argv[1])
    with open(sys.argv[2], encoding="utf-8") as record:
        RECORD = json.load(record)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
    import catalogs  # noqa: E402
    ENGLISH_NAME = catalogs.texts("en")["program-name"]
    unittest.main(argv=sys.argv[:1], verbosity=2)

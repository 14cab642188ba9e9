#!/usr/bin/env python3
"""Reads the version resource and the icon back from a Windows executable
and compares them with the program's version record.

version_resource_test.py EXE RECORD_JSON
"""

import json
import struct
import sys
import unittest

import pefile

PE = None
RECORD = {}

STRING_FIELDS = ("FileDescription", "ProductName", "LegalCopyright", "Comments",
                 "FileVersion", "ProductVersion")
ICON_SIZES = [16, 24, 32, 48, 256]
JAPANESE, UTF16 = 0x0411, 1200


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


class VersionResource(unittest.TestCase):
    def string_tables(self):
        tables = []
        for info in PE.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables.extend(info.StringTable)
        return tables

    def test_one_japanese_unicode_string_table_holds_every_string_of_the_record(self):
        tables = self.string_tables()
        self.assertEqual(len(tables), 1)
        self.assertEqual(tables[0].LangID.decode().lower(), f"{JAPANESE:04x}{UTF16:04x}")
        strings = {key.decode("utf-8"): value.decode("utf-8")
                   for key, value in tables[0].entries.items()}
        self.assertEqual(strings, {field: RECORD[field] for field in STRING_FIELDS})

    def test_translation_is_japanese_unicode(self):
        translations = [var.entry for info in PE.FileInfo[0]
                        if info.Key == b"VarFileInfo" for var in info.Var]
        self.assertEqual(translations, [{b"Translation": f"0x{JAPANESE:04x} 0x{UTF16:04x}"}])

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
    unittest.main(argv=sys.argv[:1], verbosity=2)

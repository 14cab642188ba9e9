#!/usr/bin/env python3
"""Holds everything that names ﾎﾟﾙｶﾐﾝ's version against the version record
(src/game/version_record.json), the one place it is written: the changelog,
the AppStream release entry, and whichever packages it is given (the .deb,
the Windows installer's version resource, the files of a release folder).

one_version.py --source DIR [--deb FILE|DIR] [--installer FILE] [--zip FILE]
               [--dist DIR]

The version message of the programs is made from the record by the build
(version_record.cpp); the end-to-end tests of each front end read it
against the record (tests/e2e/play_model.py: version_text).
"""

import argparse
import email.utils
import glob
import json
import os
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile



def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--deb")
    parser.add_argument("--installer")
    parser.add_argument("--zip")
    parser.add_argument("--dist")
    args, rest = parser.parse_known_args()
    if args.dist:
        # The packages of a release folder, whatever their names.
        for name, pattern in (("deb", "*.deb"), ("installer", "*.exe"), ("zip", "*.zip")):
            found = sorted(glob.glob(os.path.join(args.dist, pattern)))
            if found and not getattr(args, name):
                setattr(args, name, found[0])
    return args, rest


ARGS, REST = arguments()


def record():
    with open(os.path.join(ARGS.source, "src", "game", "version_record.json"),
              encoding="utf-8") as record_file:
        return json.load(record_file)


def version():
    fields = record()
    return f"{fields['Major']}.{fields['Minor']}.{fields['Revision']}"


def changelog_field(field):
    return subprocess.run(
        ["dpkg-parsechangelog", "-l", os.path.join(ARGS.source, "packaging", "changelog"),
         "-S", field], check=True, capture_output=True, text=True).stdout.strip()


def metainfo_releases():
    path = os.path.join(ARGS.source, "packaging", "io.github.porukamin.Porukamin.metainfo.xml")
    return ElementTree.parse(path).getroot().findall("releases/release")


def release_files(release_version):
    """The files a release of that version is made of, by name."""
    return {f"porukamin_{release_version}_amd64.deb", f"porukamin-{release_version}-win64.zip",
            f"porukamin-{release_version}-win64.exe", f"porukamin-{release_version}-web.tar.gz",
            f"porukamin-{release_version}.tar.gz", "SHA256SUMS"}


class Sources(unittest.TestCase):
    def test_the_record_s_version_texts_are_its_numbers(self):
        # The texts the installer and the installed programs' entry show
        # beside the numbers: major, then the minor number in two digits.
        fields = record()
        expected = f"{fields['Major']}.{fields['Minor']:02d}"
        self.assertEqual((fields["FileVersion"], fields["ProductVersion"]), (expected, expected))
        self.assertLess(fields["Revision"], 65536)

    def test_the_changelog_s_last_entry_is_this_version(self):
        self.assertEqual(changelog_field("Version"), version())
        self.assertEqual(changelog_field("Source"), "porukamin")

    def test_the_metainfo_s_newest_release_is_this_version_of_the_changelog_s_day(self):
        releases = metainfo_releases()
        self.assertTrue(releases, "the metainfo lists no release")
        newest = releases[0]
        self.assertEqual(newest.get("version"), version())
        day = email.utils.parsedate_to_datetime(changelog_field("Date")).date().isoformat()
        self.assertEqual(newest.get("date"), day)


@unittest.skipUnless(ARGS.deb, "no .deb given")
class Deb(unittest.TestCase):
    def test_the_package_s_name_and_control_file_carry_the_version(self):
        deb = ARGS.deb
        if os.path.isdir(deb):
            (deb,) = glob.glob(os.path.join(deb, "*.deb"))
        control = subprocess.run(["dpkg-deb", "--field", deb, "Package", "Version"], check=True,
                                 capture_output=True, text=True).stdout
        self.assertEqual(control, f"Package: porukamin\nVersion: {version()}\n")
        architecture = subprocess.run(["dpkg-deb", "--field", deb, "Architecture"], check=True,
                                      capture_output=True, text=True).stdout.strip()
        self.assertEqual(os.path.basename(deb), f"porukamin_{version()}_{architecture}.deb")


@unittest.skipUnless(ARGS.installer, "no installer given")
class Installer(unittest.TestCase):
    def test_the_installer_s_name_and_version_resource_carry_the_version(self):
        import pefile  # Debian: python3-pefile; only the Windows packages need it

        installer = ARGS.installer
        self.assertEqual(os.path.basename(installer), f"porukamin-{version()}-win64.exe")
        pe = pefile.PE(installer, fast_load=True)
        pe.parse_data_directories(
            directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
        fields = record()
        fixed = pe.VS_FIXEDFILEINFO[0]
        most, least = fields["Major"] << 16 | fields["Minor"], fields["Revision"] << 16
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (most, least))
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), (most, least))
        for info in pe.FileInfo[0]:
            if info.Key != b"StringFileInfo":
                continue
            for table in info.StringTable:
                self.assertEqual(table.entries[b"ProductVersion"].decode(),
                                 fields["ProductVersion"])


@unittest.skipUnless(ARGS.zip, "no .zip given")
class Zip(unittest.TestCase):
    def test_the_zip_s_name_and_folder_carry_the_version(self):
        path = ARGS.zip
        folder = f"porukamin-{version()}-win64"
        self.assertEqual(os.path.basename(path), f"{folder}.zip")
        with zipfile.ZipFile(path) as archive:
            tops = {name.split("/")[0] for name in archive.namelist()}
        self.assertEqual(tops, {folder})


@unittest.skipUnless(ARGS.dist, "no release folder given")
class Release(unittest.TestCase):
    def test_the_release_holds_this_version_s_files_and_no_other(self):
        names = set(os.listdir(ARGS.dist))
        self.assertEqual(names, release_files(version()))

    def test_the_checksums_name_every_other_file(self):
        dist = ARGS.dist
        with open(os.path.join(dist, "SHA256SUMS"), encoding="utf-8") as sums:
            named = {line.split(maxsplit=1)[1].strip() for line in sums if line.strip()}
        self.assertEqual(named, release_files(version()) - {"SHA256SUMS"})
        subprocess.run(["sha256sum", "--check", "--quiet", "SHA256SUMS"], cwd=dist, check=True)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + REST)

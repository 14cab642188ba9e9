"""The game's texts as its catalogs hold them (po/): the Japanese source
texts of the template and each language's translations, found by the tag
each text's translator comment gives it ("(memorise) ...")."""

import functools
import os
import re

PO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "po")
OWN_LANGUAGE = "ja"

_TAG = re.compile(r"^#\. TRANSLATORS: \(([a-z0-9-]+)\)")
_QUOTED = re.compile(r'^"((?:[^"\\]|\\.)*)"$')
_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def _unquote(text):
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(0)), text)


def read_po(path):
    """The entries of a PO file, each a dict with msgid, msgstr, tag (or
    None), flags (a set) and obsolete (a bool); the header's too."""
    entries = []
    entry = None
    field = None

    def flush():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    with open(path, encoding="utf-8") as po:
        for raw in po:
            line = raw.rstrip("\n")
            obsolete = line.startswith("#~")
            if obsolete:
                line = line[2:].lstrip()
            if not line.strip():
                flush()
                entry, field = None, None
                continue
            if entry is None:
                entry = {"tag": None, "flags": set(), "obsolete": False}
            entry["obsolete"] = entry["obsolete"] or obsolete
            if match := _TAG.match(line):
                entry["tag"] = match.group(1)
            elif line.startswith("#,"):
                entry["flags"].update(f.strip() for f in line[2:].split(","))
            elif line.startswith("#"):
                continue
            else:
                keyword, _, rest = line.partition(" ")
                if keyword in ("msgid", "msgstr", "msgctxt", "msgid_plural"):
                    field = keyword
                    entry[field] = ""
                else:
                    rest = line
                match = _QUOTED.match(rest.strip())
                if field is None or not match:
                    raise ValueError(f"{path}: cannot read the line {raw!r}")
                entry[field] += _unquote(match.group(1))
    flush()
    return entries


def template_path():
    return os.path.join(PO_DIR, "porukamin.pot")


def catalog_path(language):
    return os.path.join(PO_DIR, f"{language}.po")


def languages():
    """The languages with a catalog, as po/LINGUAS lists them."""
    with open(os.path.join(PO_DIR, "LINGUAS"), encoding="utf-8") as linguas:
        return [line.strip() for line in linguas if line.strip() and not line.startswith("#")]


@functools.cache
def texts(language=OWN_LANGUAGE):
    """The game's tagged texts in a language, by tag, with LF line breaks:
    the source texts for Japanese, else the language's translation (the
    source where it has none yet)."""
    sources = {e["tag"]: e["msgid"] for e in read_po(template_path()) if e["tag"]}
    if language == OWN_LANGUAGE:
        return sources
    translated = {e["msgid"]: e["msgstr"] for e in read_po(catalog_path(language))
                  if not e["obsolete"] and "fuzzy" not in e["flags"] and e.get("msgstr")}
    return {tag: translated.get(source, source) for tag, source in sources.items()}


def fill(pattern, *values):
    """A text with its numbered places ("%1$s", "%2$s") filled in order, as the
    game fills them."""
    return re.sub(r"%(\d)\$s", lambda m: str(values[int(m.group(1)) - 1]), pattern)

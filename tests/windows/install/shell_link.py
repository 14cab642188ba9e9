"""What a Windows shortcut (.lnk) points at, read from its bytes: the
shell-item names of its target, its working folder and its icon."""

import struct

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
HEADER_SIZE = 0x4C


class ShellLink:
    def __init__(self, data):
        if len(data) < HEADER_SIZE or struct.unpack_from("<I", data)[0] != HEADER_SIZE:
            raise ValueError("not a shell link")
        flags = struct.unpack_from("<I", data, 0x14)[0]
        offset = HEADER_SIZE
        self.items = []
        if flags & HAS_ID_LIST:
            size = struct.unpack_from("<H", data, offset)[0]
            self.items = self._items(data[offset + 2:offset + 2 + size])
            offset += 2 + size
        if flags & HAS_LINK_INFO:
            offset += struct.unpack_from("<I", data, offset)[0]
        self.strings = {}
        for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative_path"),
                           (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                           (HAS_ICON_LOCATION, "icon_location")):
            if flags & flag:
                count = struct.unpack_from("<H", data, offset)[0]
                offset += 2
                if flags & IS_UNICODE:
                    text = data[offset:offset + 2 * count].decode("utf-16-le")
                    offset += 2 * count
                else:
                    text = data[offset:offset + count].decode("latin-1")
                    offset += count
                # Wine counts the terminating null as well.
                self.strings[name] = text.rstrip("\0")

    @staticmethod
    def _items(id_list):
        items, offset = [], 0
        while offset + 2 <= len(id_list):
            size = struct.unpack_from("<H", id_list, offset)[0]
            if size == 0:
                break
            items.append(id_list[offset + 2:offset + size])
            offset += size
        return items

    def target_names_in(self, names):
        """Whether the target's shell items carry these names (UTF-16), one
        item each and in this order after the drive: the long names, which
        the 8.3 names and the ANSI paths of a link cannot spell in Japanese."""
        items = iter(self.items)
        for name in names:
            encoded = name.encode("utf-16-le") + b"\0\0"
            if not any(encoded in item for item in items):
                return False
        return True

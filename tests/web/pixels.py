"""Small PNG pictures as the tests need them: read (8-bit RGB or RGBA, not
interlaced, as Chromium and rsvg-convert write them), laid on a colour,
scaled up smoothly, compared, and measured for sharpness."""

import struct
import zlib

from harness import Failure


class Picture:
    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # rows of (r, g, b) tuples

    def at(self, x, y):
        return self.pixels[y][x]


def read_png(path, ground=(255, 255, 255)):
    """The picture of a PNG file, with any transparency laid on ground."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is no PNG")
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"{path}: PNG depth {depth}, colour type {colour}, interlace {interlace}")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        _unfilter(kind, line, previous, channels)
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        row = []
        for x in range(width):
            p = line[x * channels:(x + 1) * channels]
            if channels == 4:
                a = p[3] / 255
                row.append(tuple(round(p[i] * a + ground[i] * (1 - a)) for i in range(3)))
            else:
                row.append((p[0], p[1], p[2]))
        pixels.append(row)
    return Picture(width, height, pixels)


def _unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        corner = previous[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 255
        elif kind == 2:
            line[i] = (line[i] + up) & 255
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            line[i] = (line[i] + best) & 255


def scaled_smoothly(picture, width, height):
    """picture stretched to width x height by bilinear filtering: what a
    browser shows when it scales up a bitmap drawn at the lower scale."""
    rows = []
    for y in range(height):
        fy = min(max((y + 0.5) * picture.height / height - 0.5, 0), picture.height - 1)
        y0 = int(fy)
        y1 = min(y0 + 1, picture.height - 1)
        wy = fy - y0
        row = []
        for x in range(width):
            fx = min(max((x + 0.5) * picture.width / width - 0.5, 0), picture.width - 1)
            x0 = int(fx)
            x1 = min(x0 + 1, picture.width - 1)
            wx = fx - x0
            a, b = picture.pixels[y0][x0], picture.pixels[y0][x1]
            c, d = picture.pixels[y1][x0], picture.pixels[y1][x1]
            row.append(tuple(round((a[i] * (1 - wx) + b[i] * wx) * (1 - wy)
                                   + (c[i] * (1 - wx) + d[i] * wx) * wy) for i in range(3)))
        rows.append(row)
    return Picture(width, height, rows)


def difference(a, b):
    """Mean absolute difference per channel (0 to 255) of two pictures of one size."""
    if (a.width, a.height) != (b.width, b.height):
        raise Failure(f"pictures of {a.width}x{a.height} and {b.width}x{b.height} compared")
    total = 0
    for ra, rb in zip(a.pixels, b.pixels):
        for pa, pb in zip(ra, rb):
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
    return total / (3 * a.width * a.height)


def aligned_difference(a, b, reach=1):
    """The least difference of a and b over shifts of up to reach pixels
    either way, compared inside a border of reach: a page placed at a
    fraction of a CSS pixel may stand a device pixel off the clip."""
    if (a.width, a.height) != (b.width, b.height):
        raise Failure(f"pictures of {a.width}x{a.height} and {b.width}x{b.height} compared")
    best = None
    for dx in range(-reach, reach + 1):
        for dy in range(-reach, reach + 1):
            total = 0
            for y in range(reach, a.height - reach):
                row_a, row_b = a.pixels[y], b.pixels[y + dy]
                for x in range(reach, a.width - reach):
                    p, q = row_a[x], row_b[x + dx]
                    total += abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2])
            value = total / (3 * (a.width - 2 * reach) * (a.height - 2 * reach))
            best = value if best is None else min(best, value)
    return best


def sharpness(picture):
    """Mean absolute step between neighbouring pixels, across and down: an
    edge drawn at the picture's own scale steps once, a blurred one in
    several smaller steps, which sum alike; so the steps are squared."""
    total = 0
    rows = picture.pixels
    for y in range(picture.height - 1):
        for x in range(picture.width - 1):
            p, right, down = rows[y][x], rows[y][x + 1], rows[y + 1][x]
            for i in range(3):
                total += (p[i] - right[i]) ** 2 + (p[i] - down[i]) ** 2
    return total / (3 * picture.width * picture.height)

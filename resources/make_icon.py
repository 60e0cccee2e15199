#!/usr/bin/env python3
"""Draws the program's icon: three interlocking square links in yellow, red
and green on a transparent background, in at most 16 colours.

Writes icon.xpm (32x32, compiled into the program), lorventa-SIZE.png for
the desktop's icon theme and lorventa.ico (32x32 and 16x16 in 16 colours, for
the Windows program's resources), all from the same geometry so that every
size is drawn, not blown up or shrunk.
"""
import os
import struct
import zlib

# Geometry in units of the 32-pixel design.
HALF = 7.75         # outer half-size of a link
BAND = 3.5          # width of a link's band
EDGE = 1.0          # width of the darker rim of a band
CENTRES = [(8.0, 8.0), (16.0, 16.0), (24.0, 24.0)]

PALETTE = {
    ".": None,                              # transparent
    "y": (246, 206, 24), "Y": (156, 114, 0),    # yellow, its rim
    "r": (222, 40, 36), "R": (122, 10, 10),     # red, its rim
    "g": (46, 172, 58), "G": (12, 92, 22),      # green, its rim
}
LINKS = [("y", "Y"), ("r", "R"), ("g", "G")]


def link_at(i, x, y):
    """Depth into link i's band (0 outside), measured from its nearer edge."""
    cx, cy = CENTRES[i]
    d = max(abs(x - cx), abs(y - cy))
    outer, inner = HALF, HALF - BAND
    if inner <= d <= outer:
        return min(d - inner, outer - d) + 1e-9
    return 0.0


def pixel(x, y):
    """Palette key of the design at (x, y) in design units."""
    covering = [i for i in range(3) if link_at(i, x, y) > 0]
    if not covering:
        return "."
    # Above the diagonal the earlier link lies on top, below it the later one:
    # that alternation is what makes the links interlock.
    top = min(covering) if x > y else max(covering)
    fill, rim = LINKS[top]
    return rim if link_at(top, x, y) < EDGE else fill


def render(size):
    scale = 32.0 / size
    return [[pixel((px + 0.5) * scale, (py + 0.5) * scale) for px in range(size)]
            for py in range(size)]


def write_xpm(path, rows):
    keys = [k for k in PALETTE if any(k in row for row in rows)]
    lines = ['/* XPM */', 'static const char* const lorventa_icon_xpm[] = {',
             '"%d %d %d 1",' % (len(rows[0]), len(rows), len(keys))]
    for k in keys:
        c = PALETTE[k]
        lines.append('"%s c %s",' % (k, "None" if c is None else "#%02X%02X%02X" % c))
    lines += ['"%s",' % "".join(row) for row in rows]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(path, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for k in row:
            c = PALETTE[k]
            raw.extend((0, 0, 0, 0) if c is None else (*c, 255))
    size = len(rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def write_ico(path, images):
    """A Windows icon of 4-bit images: a 16-colour palette, the colour bits
    and a 1-bit transparency mask, rows bottom-up and padded to 4 bytes."""
    keys = [k for k in PALETTE if PALETTE[k] is not None]
    palette = b"".join(struct.pack("BBBB", c[2], c[1], c[0], 0)
                       for c in (PALETTE[k] for k in keys))
    palette += b"\0" * (64 - len(palette))
    entries, bodies = [], []
    for rows in images:
        size = len(rows)
        colour = bytearray()
        mask = bytearray()
        for row in reversed(rows):
            nibbles = [keys.index(k) if k != "." else 0 for k in row]
            line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
            colour += line + b"\0" * (-len(line) % 4)
            bits = 0
            line = bytearray()
            for i, k in enumerate(row):
                bits = (bits << 1) | (k == ".")
                if i % 8 == 7:
                    line.append(bits)
                    bits = 0
            mask += line + b"\0" * (-len(line) % 4)
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0,
                             len(colour) + len(mask), 0, 0, 16, 0)
        bodies.append(header + palette + bytes(colour) + bytes(mask))
        entries.append((size, len(bodies[-1])))
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for (size, length) in entries:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, length, offset)
        offset += length
    with open(path, "wb") as f:
        f.write(out + b"".join(bodies))


here = os.path.dirname(os.path.abspath(__file__))
write_xpm(os.path.join(here, "icon.xpm"), render(32))
for size in (32, 256):
    write_png(os.path.join(here, "lorventa-%d.png" % size), render(size))
write_ico(os.path.join(here, "lorventa.ico"), [render(32), render(16)])
print("icon.xpm, lorventa-32.png, lorventa-256.png, lorventa.ico")

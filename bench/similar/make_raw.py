#!/usr/bin/env python3
"""Wraps JPEG photos into camera RAW files of a real camera's size: DNGs whose first directory
holds the JPEG as the preview and whose sub-directory holds 16-bit Bayer data of WIDTH x HEIGHT
after it, as cameras write them.

    make_raw.py OUT_DIR WIDTH HEIGHT PHOTO.jpg...

Each PHOTO.jpg gives OUT_DIR/PHOTO.dng. The Bayer data is noise, so that a file takes its whole
size on disk and in the page cache.
"""
import os
import struct
import sys

BYTE, ASCII, SHORT, LONG, SRATIONAL = 1, 2, 3, 4, 10
PACK = {BYTE: "B", SHORT: "H", LONG: "I", SRATIONAL: "i"}


def jpeg_size(data):
    """Width and height from the first frame header."""
    i = 2
    while i + 9 < len(data):
        marker = data[i + 1]
        if data[i] != 0xFF or marker == 0xFF:
            i += 1
        elif marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height
        else:
            i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
    sys.exit("no frame header in the JPEG")


def directory(entries, at):
    """A TIFF directory written at `at`, the values too large for their entry right after it."""
    entries = sorted(entries)
    extra_at = at + 2 + 12 * len(entries) + 4
    body, extra = struct.pack("<H", len(entries)), b""
    for tag, kind, values in entries:
        if kind == ASCII:
            raw, count = values.encode() + b"\0", len(values) + 1
        else:
            raw = struct.pack("<%d%s" % (len(values), PACK[kind]), *values)
            count = len(values) // 2 if kind == SRATIONAL else len(values)
        if len(raw) <= 4:
            field = raw.ljust(4, b"\0")
        else:
            field = struct.pack("<I", extra_at + len(extra))
            extra += raw + b"\0" * (len(raw) % 2)
        body += struct.pack("<HHI", tag, kind, count) + field
    return body + struct.pack("<I", 0) + extra


def write_dng(path, preview, width, height):
    pw, ph = jpeg_size(preview)
    # A colour matrix close to a real camera's, as numerator/denominator pairs.
    matrix = [7000, 10000, -2000, 10000, -1000, 10000, -5000, 10000, 13000, 10000, 2000,
              10000, -1000, 10000, 2000, 10000, 6000, 10000]

    def first(sub_at, preview_at):
        return directory([
            (254, LONG, [1]), (256, LONG, [pw]), (257, LONG, [ph]), (258, SHORT, [8, 8, 8]),
            (259, SHORT, [7]), (262, SHORT, [6]), (271, ASCII, "Tessaro"),
            (272, ASCII, "Bench Camera"), (273, LONG, [preview_at]), (274, SHORT, [1]),
            (277, SHORT, [3]), (278, LONG, [ph]), (279, LONG, [len(preview)]),
            (330, LONG, [sub_at]), (50706, BYTE, [1, 4, 0, 0]),
            (50708, ASCII, "Tessaro Bench Camera"), (50721, SRATIONAL, matrix),
            (50778, SHORT, [21]),
        ], 8)

    def sub(at, raw_at):
        return directory([
            (254, LONG, [0]), (256, LONG, [width]), (257, LONG, [height]), (258, SHORT, [16]),
            (259, SHORT, [1]), (262, SHORT, [32803]), (273, LONG, [raw_at]), (277, SHORT, [1]),
            (278, LONG, [height]), (279, LONG, [width * height * 2]),
            (33421, SHORT, [2, 2]), (33422, BYTE, [0, 1, 1, 2]), (50717, LONG, [65535]),
        ], at)

    # The lengths do not depend on the offsets: measured with zeros, then written.
    sub_at = 8 + len(first(0, 0))
    preview_at = sub_at + len(sub(0, 0))
    preview_at += preview_at % 2
    raw_at = preview_at + len(preview) + len(preview) % 2
    with open(path, "wb") as out:
        out.write(b"II*\0" + struct.pack("<I", 8) + first(sub_at, preview_at))
        out.write(sub(sub_at, raw_at))
        out.write(b"\0" * (preview_at - out.tell()))
        out.write(preview)
        out.write(b"\0" * (raw_at - out.tell()))
        left = width * height * 2
        while left:
            piece = min(left, 1 << 22)
            out.write(os.urandom(piece))
            left -= piece


def main():
    out_dir, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(out_dir, exist_ok=True)
    for photo in sys.argv[4:]:
        with open(photo, "rb") as f:
            preview = f.read()
        name = os.path.splitext(os.path.basename(photo))[0] + ".dng"
        write_dng(os.path.join(out_dir, name), preview, width, height)


if __name__ == "__main__":
    main()

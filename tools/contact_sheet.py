#!/usr/bin/env python3
"""Contact sheet of a scene: screenshots at several game times, side by side with labels.

    tools/contact_sheet.py SCENE OUT.png T [T ...] [--size WxH] [--columns N] [--olive PATH]
                           [--seed N] [--keep DIR]

Runs the game headless once (`olive --headless --scene SCENE --screenshot T:FILE ...`) and lays
the shots out in a grid on one PNG, each under a label with its time. Needs only Python's
standard library, so it runs wherever the game builds.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

BACKGROUND = (0x2E, 0x2A, 0x24)  # outline and text colour of the game's palette
LABEL = (0xFF, 0xF6, 0xE0)       # cream panels
GAP = 8
SCALE = 2                        # label letters are 5x7 cells drawn this many pixels wide

# 5x7 letters, one 5-bit row each from the top. Lower case is drawn as upper case.
GLYPHS = {
    "A": (14, 17, 17, 31, 17, 17, 17), "B": (30, 17, 17, 30, 17, 17, 30), "C": (14, 17, 16, 16, 16, 17, 14),
    "D": (28, 18, 17, 17, 17, 18, 28), "E": (31, 16, 16, 30, 16, 16, 31), "F": (31, 16, 16, 30, 16, 16, 16),
    "G": (14, 17, 16, 23, 17, 17, 15), "H": (17, 17, 17, 31, 17, 17, 17), "I": (14, 4, 4, 4, 4, 4, 14),
    "J": (7, 2, 2, 2, 2, 18, 12), "K": (17, 18, 20, 24, 20, 18, 17), "L": (16, 16, 16, 16, 16, 16, 31),
    "M": (17, 27, 21, 21, 17, 17, 17), "N": (17, 17, 25, 21, 19, 17, 17), "O": (14, 17, 17, 17, 17, 17, 14),
    "P": (30, 17, 17, 30, 16, 16, 16), "Q": (14, 17, 17, 17, 21, 18, 13), "R": (30, 17, 17, 30, 20, 18, 17),
    "S": (15, 16, 16, 14, 1, 1, 30), "T": (31, 4, 4, 4, 4, 4, 4), "U": (17, 17, 17, 17, 17, 17, 14),
    "V": (17, 17, 17, 17, 17, 10, 4), "W": (17, 17, 17, 21, 21, 21, 10), "X": (17, 17, 10, 4, 10, 17, 17),
    "Y": (17, 17, 10, 4, 4, 4, 4), "Z": (31, 1, 2, 4, 8, 16, 31),
    "0": (14, 17, 19, 21, 25, 17, 14), "1": (4, 12, 4, 4, 4, 4, 14), "2": (14, 17, 1, 2, 4, 8, 31),
    "3": (31, 2, 4, 2, 1, 17, 14), "4": (2, 6, 10, 18, 31, 2, 2), "5": (31, 16, 30, 1, 1, 17, 14),
    "6": (6, 8, 16, 30, 17, 17, 14), "7": (31, 1, 2, 4, 8, 8, 8), "8": (14, 17, 17, 14, 17, 17, 14),
    "9": (14, 17, 17, 15, 1, 2, 12),
    ".": (0, 0, 0, 0, 0, 12, 12), ":": (0, 12, 12, 0, 12, 12, 0), "-": (0, 0, 0, 31, 0, 0, 0),
    "_": (0, 0, 0, 0, 0, 0, 31), "/": (1, 2, 2, 4, 8, 8, 16), "=": (0, 0, 31, 0, 31, 0, 0),
    " ": (0, 0, 0, 0, 0, 0, 0), "?": (14, 17, 1, 2, 4, 0, 4),
}
LABEL_HEIGHT = 7 * SCALE + 2 * GAP


class Image:
    """RGB pixels, row by row."""

    def __init__(self, width, height, fill=BACKGROUND):
        self.width, self.height = width, height
        self.rows = [bytearray(bytes(fill) * width) for _ in range(height)]

    def paste(self, other, x, y):
        for r in range(other.height):
            if 0 <= y + r < self.height:
                row = other.rows[r][: max(0, (self.width - x) * 3)]
                self.rows[y + r][x * 3 : x * 3 + len(row)] = row

    def text(self, s, x, y, colour=LABEL):
        for ch in s.upper():
            for r, bits in enumerate(GLYPHS.get(ch, GLYPHS["?"])):
                for c in range(5):
                    if bits >> (4 - c) & 1:
                        for dy in range(SCALE):
                            row = self.rows[y + r * SCALE + dy]
                            for dx in range(SCALE):
                                px = x + c * SCALE + dx
                                if px < self.width:
                                    row[px * 3 : px * 3 + 3] = bytes(colour)
            x += 6 * SCALE


def text_width(s):
    return len(s) * 6 * SCALE


# --- PNG ---

def read_png(path):
    """Decodes the 8-bit, non-interlaced PNGs the game writes (grey, RGB, palette, with or
    without alpha); transparent pixels come out over the sheet's background."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, palette = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError(f"{path}: only 8-bit non-interlaced PNGs are read")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    image = Image(width, height)
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        unfilter(kind, line, previous, channels)
        image.rows[y] = to_rgb(line, colour, palette)
        previous = line
    return image


def unfilter(kind, line, previous, bpp):
    if kind == 1:
        for i in range(bpp, len(line)):
            line[i] = (line[i] + line[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(len(line)):
            line[i] = (line[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(len(line)):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(line)):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF


def to_rgb(line, colour, palette):
    if colour == 2:
        return line
    out = bytearray()
    if colour == 6:
        for i in range(0, len(line), 4):
            a = line[i + 3]
            out += bytes((line[i + k] * a + BACKGROUND[k] * (255 - a)) // 255 for k in range(3))
    elif colour == 3:
        for v in line:
            out += bytes(palette[v])
    elif colour == 0:
        for v in line:
            out += bytes((v, v, v))
    elif colour == 4:
        for i in range(0, len(line), 2):
            out += bytes((line[i],) * 3)
    return out


def write_png(image, path):
    raw = b"".join(b"\x00" + bytes(row) for row in image.rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


# --- The sheet ---

def sheet(title, shots, columns):
    """`shots` is a list of (label, Image); all are laid out in cells of the largest size."""
    cell_w = max(img.width for _, img in shots)
    cell_h = max(img.height for _, img in shots) + LABEL_HEIGHT
    rows = (len(shots) + columns - 1) // columns
    width = max(GAP + columns * (cell_w + GAP), text_width(title) + 2 * GAP)
    out = Image(width, LABEL_HEIGHT + rows * cell_h + GAP)
    out.text(title, GAP, GAP)
    for i, (label, img) in enumerate(shots):
        x = GAP + (i % columns) * (cell_w + GAP)
        y = LABEL_HEIGHT + (i // columns) * cell_h
        out.text(label, x, y + GAP)
        out.paste(img, x, y + LABEL_HEIGHT)
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Screenshots of a scene at several times, on one PNG.")
    parser.add_argument("scene")
    parser.add_argument("out")
    parser.add_argument("times", nargs="+", type=float, help="game times in seconds")
    parser.add_argument("--size", default="640x360", help="size of each shot (default 640x360)")
    parser.add_argument("--columns", type=int, default=0, help="shots per row (default: up to 4)")
    parser.add_argument("--olive", default=os.environ.get("OLIVE", os.path.join(here, "..", "build", "olive")))
    parser.add_argument("--seed", default="1", help="random seed, so sheets can be compared (default 1)")
    parser.add_argument("--keep", help="keep the single shots in this folder")
    args = parser.parse_args()

    if any(t < 0 for t in args.times):
        parser.error("times must not be negative")
    if not os.access(args.olive, os.X_OK):
        sys.exit(f"contact_sheet: no game at {args.olive} (build it, or pass --olive)")
    folder = args.keep or tempfile.mkdtemp(prefix="contact_sheet_")
    os.makedirs(folder, exist_ok=True)
    files = [os.path.join(folder, f"{args.scene.replace('/', '_')}_{i:02d}_{t:.2f}.png") for i, t in enumerate(args.times)]
    command = [args.olive, "--headless", "--scene", args.scene, "--size", args.size, "--seed", args.seed,
               "--seconds", f"{max(args.times) + 0.05:.3f}"]
    for t, f in zip(args.times, files):
        command += ["--screenshot", f"{t:g}:{f}"]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"contact_sheet: the game stopped with status {run.returncode}:\n{run.stderr.strip()}")
    missing = [f for f in files if not os.path.exists(f)]
    if missing:
        sys.exit("contact_sheet: the game wrote no screenshot " + ", ".join(missing))

    shots = [(f"{t:g} s", read_png(f)) for t, f in zip(args.times, files)]
    columns = args.columns if args.columns > 0 else min(4, len(shots))
    write_png(sheet(args.scene, shots, columns), args.out)
    if not args.keep:
        for f in files:
            os.remove(f)
        os.rmdir(folder)
    print(f"{args.out}: {len(shots)} shots of {args.scene}")


if __name__ == "__main__":
    main()

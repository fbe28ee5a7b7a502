#!/usr/bin/python3
"""Contact sheet of a scene: screenshots at several game times, side by side with labels.

    tools/contact_sheet.py SCENE OUT.png T [T ...] [--size WxH] [--columns N] [--olive PATH]
                           [--seed N] [--keep DIR] [--font TTF]

Runs the game headless once (`olive --headless --scene SCENE --screenshot T:FILE ...`) and lays
the shots out in a grid on one PNG, each under a label with its time, written in the game's
Andika font. Needs Debian's python3-pil (tools/install-deps.sh installs it).
"""

import argparse
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    sys.exit("contact_sheet: needs Python's PIL (Debian package python3-pil; tools/install-deps.sh installs it)")

BACKGROUND = (0x2E, 0x2A, 0x24)  # outline and text colour of the game's palette
LABEL = (0xFF, 0xF6, 0xE0)       # cream panels
GAP = 8
TEXT_SIZE = 18                   # label letters, in pixels
LABEL_HEIGHT = TEXT_SIZE + 2 * GAP
ANDIKA = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"


def load_font(path):
    try:
        return ImageFont.truetype(path, TEXT_SIZE)
    except OSError:
        sys.exit(f"contact_sheet: cannot read the font {path} (Debian package fonts-sil-andika, or pass --font)")


def read_shot(path):
    """The screenshot as RGB; transparent pixels come out over the sheet's background."""
    with Image.open(path) as shot:
        rgba = shot.convert("RGBA")
    flat = Image.new("RGB", rgba.size, BACKGROUND)
    flat.paste(rgba, mask=rgba.getchannel("A"))
    return flat


# --- The sheet ---

def sheet(title, shots, columns, font):
    """`shots` is a list of (label, Image); all are laid out in cells of the largest size."""
    cell_w = max(img.width for _, img in shots)
    cell_h = max(img.height for _, img in shots) + LABEL_HEIGHT
    rows = (len(shots) + columns - 1) // columns
    title_w = int(font.getlength(title))
    width = max(GAP + columns * (cell_w + GAP), title_w + 2 * GAP)
    out = Image.new("RGB", (width, LABEL_HEIGHT + rows * cell_h + GAP), BACKGROUND)
    draw = ImageDraw.Draw(out)
    draw.text((GAP, GAP), title, font=font, fill=LABEL)
    for i, (label, img) in enumerate(shots):
        x = GAP + (i % columns) * (cell_w + GAP)
        y = LABEL_HEIGHT + (i // columns) * cell_h
        draw.text((x, y + GAP), label, font=font, fill=LABEL)
        out.paste(img, (x, y + LABEL_HEIGHT))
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
    parser.add_argument("--font", default=ANDIKA, help="TrueType font of the labels (default: Andika)")
    args = parser.parse_args()

    if any(t < 0 for t in args.times):
        parser.error("times must not be negative")
    font = load_font(args.font)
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

    shots = [(f"{t:g} s", read_shot(f)) for t, f in zip(args.times, files)]
    columns = args.columns if args.columns > 0 else min(4, len(shots))
    sheet(args.scene, shots, columns, font).save(args.out, "PNG")
    if not args.keep:
        for f in files:
            os.remove(f)
        os.rmdir(folder)
    print(f"{args.out}: {len(shots)} shots of {args.scene}")


if __name__ == "__main__":
    main()

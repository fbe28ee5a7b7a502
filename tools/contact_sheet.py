#!/usr/bin/python3
"""Contact sheet of a scene: screenshots at several game times, side by side with labels.

    tools/contact_sheet.py SCENE OUT.png T [T ...] [--size WxH ...] [--play FILE | --walkthrough]
                           [--scale F] [--columns N] [--olive PATH] [--seed N] [--keep DIR] [--font TTF]

Runs the game headless once per size (`olive --headless --scene SCENE --screenshot T:FILE ...`,
driven by a walkthrough when one is given, so that a pan or a drive can be caught halfway) and
lays the shots out in a grid on one PNG, each under a label with its time and size, written in
the game's Andika font. With several sizes each size is a row. `--scale` shrinks every shot
(a 2400x1080 frame at 0.25 is 600x270). Needs Debian's python3-pil (tools/install-deps.sh
installs it).

Every scene at the phone, desktop and tablet shapes, at the start, mid-way and the end of its
walkthrough:

    tools/contact_sheet.py drivig drivig.png 1 13 26 --walkthrough --size 2400x1080 \
        --size 1920x1080 --size 1024x768 --scale 0.3
"""

import argparse
import os
import shutil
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


def shrink(img, scale):
    if scale == 1:
        return img
    return img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)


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
    parser.add_argument("--size", action="append", help="size of the shots (default 640x360); may repeat, a row each")
    parser.add_argument("--play", help="walkthrough that drives the scene (olive --play)")
    parser.add_argument("--walkthrough", action="store_true", help="drive it with the scene's own scenes/walkthroughs/SCENE.play")
    parser.add_argument("--scale", type=float, default=1.0, help="shrink each shot by this factor (default 1)")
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
    play = args.play
    if args.walkthrough:
        play = os.path.join(here, "..", "scenes", "walkthroughs", f"{args.scene}.play")
    if play and not os.path.isfile(play):
        sys.exit(f"contact_sheet: no walkthrough {play}")
    if not 0 < args.scale <= 1:
        parser.error("--scale must be above 0 and at most 1")
    sizes = args.size or ["640x360"]
    folder = args.keep or tempfile.mkdtemp(prefix="contact_sheet_")
    os.makedirs(folder, exist_ok=True)
    labelled = []
    for size in sizes:
        stem = f"{args.scene.replace('/', '_')}_{size}"
        files = [os.path.join(folder, f"{stem}_{i:02d}_{t:.2f}.png") for i, t in enumerate(args.times)]
        # A fresh preferences folder for each run: the title shows its first-run panels every time,
        # and the player's own choices are neither read nor written.
        prefs = tempfile.mkdtemp(prefix="contact_sheet_prefs_")
        command = [args.olive, "--headless", "--scene", args.scene, "--size", size, "--seed", args.seed,
                   "--prefs", prefs, "--seconds", f"{max(args.times) + 0.05:.3f}"]
        if play:
            command += ["--play", play]
        for t, f in zip(args.times, files):
            command += ["--screenshot", f"{t:g}:{f}"]
        run = subprocess.run(command, capture_output=True, text=True)
        shutil.rmtree(prefs, ignore_errors=True)
        # A walkthrough that moves on to the next scene ends the run there: status 0 all the same.
        if run.returncode != 0:
            sys.exit(f"contact_sheet: the game stopped with status {run.returncode}:\n{run.stderr.strip()}")
        missing = [f for f in files if not os.path.exists(f)]
        if missing:
            sys.exit("contact_sheet: the game wrote no screenshot " + ", ".join(missing))
        labelled += [(f"{t:g} s  {size}", f) for t, f in zip(args.times, files)]

    shots = [(label, shrink(read_shot(f), args.scale)) for label, f in labelled]
    columns = args.columns if args.columns > 0 else (len(args.times) if len(sizes) > 1 else min(4, len(shots)))
    sheet(args.scene, shots, columns, font).save(args.out, "PNG")
    if not args.keep:
        for _, f in labelled:
            os.remove(f)
        os.rmdir(folder)
    print(f"{args.out}: {len(shots)} shots of {args.scene}")


if __name__ == "__main__":
    main()

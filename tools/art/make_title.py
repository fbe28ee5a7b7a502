#!/usr/bin/env python3
"""Writes scenes/art/shared/title.svg: "OLIVE OIL / FACTORY" as chunky outlined stroke letters.

Every letter is a centre-line path. It is drawn in layers: a dark outline stroke
pushed down (the 3D side), the side colour, the dark outline, the face colour
and a thin white shine, so the SVG only needs plain stroked paths.
Run: python3 tools/art/make_title.py
"""
import math
import os

W, H = 900, 360
INK = "#2E2A24"


def letter(ch, w, h):
    """Centre-line path for one capital, baseline y=0, top y=-h, left stroke at x=0."""
    if ch == "O":
        rx, ry = w / 2, h / 2
        return (f"M{w/2:.1f} {-h:.1f} A{rx:.1f} {ry:.1f} 0 1 1 {w/2:.1f} 0 "
                f"A{rx:.1f} {ry:.1f} 0 1 1 {w/2:.1f} {-h:.1f} Z")
    if ch == "L":
        return f"M0 {-h:.1f} L0 0 L{w:.1f} 0"
    if ch == "I":
        return f"M0 {-h:.1f} L0 0"
    if ch == "V":
        return f"M0 {-h:.1f} L{w/2:.1f} 0 L{w:.1f} {-h:.1f}"
    if ch == "E":
        return (f"M{w:.1f} {-h:.1f} L0 {-h:.1f} L0 0 L{w:.1f} 0 "
                f"M0 {-h/2:.1f} L{w*0.8:.1f} {-h/2:.1f}")
    if ch == "F":
        return (f"M{w:.1f} {-h:.1f} L0 {-h:.1f} L0 0 "
                f"M0 {-h*0.47:.1f} L{w*0.8:.1f} {-h*0.47:.1f}")
    if ch == "A":
        f = 0.30
        return (f"M0 0 L{w/2:.1f} {-h:.1f} L{w:.1f} 0 "
                f"M{w*f/2:.1f} {-h*f:.1f} L{w*(1-f/2):.1f} {-h*f:.1f}")
    if ch == "C":
        rx, ry = w / 2, h / 2
        a = math.radians(48)
        x1, y1 = w / 2 + rx * math.cos(a), -h / 2 - ry * math.sin(a)
        x2, y2 = w / 2 + rx * math.cos(a), -h / 2 + ry * math.sin(a)
        return f"M{x1:.1f} {y1:.1f} A{rx:.1f} {ry:.1f} 0 1 0 {x2:.1f} {y2:.1f}"
    if ch == "T":
        return f"M0 {-h:.1f} L{w:.1f} {-h:.1f} M{w/2:.1f} {-h:.1f} L{w/2:.1f} 0"
    if ch == "R":
        b = h * 0.52           # bowl height
        r = b / 2
        sx = w - r             # where the bowl's straight top ends
        return (f"M0 0 L0 {-h:.1f} L{sx:.1f} {-h:.1f} "
                f"A{r:.1f} {r:.1f} 0 0 1 {sx:.1f} {-h+b:.1f} L0 {-h+b:.1f} "
                f"M{sx-r*0.5:.1f} {-h+b:.1f} L{w:.1f} 0")
    if ch == "Y":
        m = -h * 0.42
        return f"M0 {-h:.1f} L{w/2:.1f} {m:.1f} L{w:.1f} {-h:.1f} M{w/2:.1f} {m:.1f} L{w/2:.1f} 0"
    raise ValueError(ch)


def gloss(ch, w, h, o):
    """Short shine streak on the upper-left of a letter's stroke (o: offset from the centre line)."""
    def stem(x=0.0):
        return f"M{x-o:.1f} {-h+o+6:.1f} L{x-o:.1f} {-h*0.5:.1f}"
    def leg(x0, y0, x1, y1, a, b):
        # the stretch a..b of the segment, pushed to its left side
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy)
        nx, ny = dy / n, -dx / n
        if nx > 0:
            nx, ny = -nx, -ny
        return (f"M{x0+dx*a+nx*o:.1f} {y0+dy*a+ny*o:.1f} "
                f"L{x0+dx*b+nx*o:.1f} {y0+dy*b+ny*o:.1f}")
    def arc(t0, t1):
        rx, ry = w / 2 + o, h / 2 + o
        pts = []
        for i in range(9):
            t = math.radians(t0 + (t1 - t0) * i / 8)
            pts.append(f"{w/2+rx*math.cos(t):.1f} {-h/2+ry*math.sin(t):.1f}")
        return "M" + " L".join(pts)
    if ch in "OC":
        return arc(188, 246)
    if ch in "LI":
        return stem()
    if ch in "EFR":
        return stem() + f" M{o+4:.1f} {-h-o:.1f} L{min(w*0.45, w-8):.1f} {-h-o:.1f}"
    if ch == "T":
        return f"M{o:.1f} {-h-o:.1f} L{w*0.4:.1f} {-h-o:.1f}"
    if ch == "V":
        return leg(0, -h, w / 2, 0, 0.1, 0.5)
    if ch == "Y":
        return leg(0, -h, w / 2, -h * 0.42, 0.12, 0.7)
    if ch == "A":
        return leg(w / 2, -h, 0, 0, 0.15, 0.55)
    return ""


def layout(text, widths, h, stroke, x0, base, gap, wobble):
    """Returns (transform, path, letter) per glyph."""
    out = []
    x = x0
    for i, ch in enumerate(text):
        if ch == " ":
            x += widths[" "]
            continue
        w = widths[ch]
        left = x + stroke / 2
        rot, dy = wobble[i % len(wobble)]
        cx, cy = left + w / 2, base - h / 2
        t = f"translate({left:.1f} {base+dy:.1f}) rotate({rot} {w/2:.1f} {-h/2:.1f})"
        out.append((t, letter(ch, w, h), ch, w, h))
        x += w + stroke + gap
    return out


def line_width(text, widths, stroke, gap):
    n = 0.0
    for ch in text:
        n += widths[" "] if ch == " " else widths[ch] + stroke + gap
    return n - gap


def layers(glyphs, fill_w, outline, drop, side, face, shine_w):
    total = fill_w + 2 * outline
    s = []
    def group(style, dy=0, extra=""):
        g = [f'  <g fill="none" stroke-linecap="round" stroke-linejoin="round" {style}>']
        for t, d, *_ in glyphs:
            tt = t if dy == 0 else f"translate({extra}0 {dy}) " + t
            g.append(f'    <path transform="{tt}" d="{d}"/>')
        g.append("  </g>")
        return g
    s += group(f'stroke="{INK}" stroke-width="{total}"', drop)
    s += group(f'stroke="{side}" stroke-width="{fill_w}"', drop)
    s += group(f'stroke="{INK}" stroke-width="{total}"')
    s += group(f'stroke="{face}" stroke-width="{fill_w}"')
    off = fill_w * 0.2
    s.append(f'  <g fill="none" stroke-linecap="round" stroke-linejoin="round" stroke="#FFFFFF" stroke-opacity="0.7" stroke-width="{shine_w}">')
    for t, _, ch, w, h in glyphs:
        s.append(f'    <path transform="{t}" d="{gloss(ch, w, h, off)}"/>')
    s.append("  </g>")
    return s


def branch(x, y, flip, scale):
    """Small olive branch with leaves and two olives, growing right (or left when flip)."""
    sx = -scale if flip else scale
    g = [f'  <g transform="translate({x} {y}) scale({sx} {scale}) rotate(-18)" stroke="{INK}" stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round">']
    stem = "M0 0 C22 -2 46 -8 78 -6"
    g.append(f'    <path d="{stem}" fill="none" stroke-width="11"/>')
    g.append(f'    <path d="{stem}" fill="none" stroke="#8B5A2B" stroke-width="4.5"/>')
    # olives hang under the stem
    for ox, oy, col, rot in [(26, 16, "#5B2E6E", 14), (46, 13, "#8DB43A", -12)]:
        g.append(f'    <path d="M{ox} {oy-8} L{ox+2} {oy-16}" fill="none" stroke-width="4"/>')
        g.append(f'    <ellipse cx="{ox}" cy="{oy}" rx="10" ry="12.5" fill="{col}" transform="rotate({rot} {ox} {oy})"/>')
        g.append(f'    <ellipse cx="{ox-3.5}" cy="{oy-4.5}" rx="2.8" ry="4" fill="#FFFFFF" fill-opacity="0.65" stroke="none" transform="rotate({rot} {ox} {oy})"/>')
    leaves = [(12, -2, -58, 0.9), (30, -5, -38, 1.0), (52, -7, -52, 1.0), (62, -7, 28, 0.95), (76, -6, -8, 1.05)]
    for lx, ly, ang, k in leaves:
        g.append(f'    <g transform="translate({lx} {ly}) rotate({ang}) scale({k})">')
        g.append('      <path d="M0 0 C8 -9 28 -11 38 0 C28 11 8 9 0 0 Z" fill="#7CC242"/>')
        g.append('      <path d="M6 0 L30 0" fill="none" stroke="#4E8C2A" stroke-width="3"/>')
        g.append('      <path d="M10 -4 C16 -7 24 -7 28 -5" fill="none" stroke="#B5E27A" stroke-width="2.5"/>')
        g.append('    </g>')
    g.append("  </g>")
    return g


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_path = os.path.join(here, "..", "..", "scenes", "art", "shared", "title.svg")

    # top line
    fw1, ol = 32, 6
    t1 = fw1 + 2 * ol
    h1 = 132
    w1 = {"O": 98, "L": 54, "I": 0, "V": 90, "E": 56, " ": 34}
    gap1 = -4
    text1 = "OLIVE OIL"
    lw1 = line_width(text1, w1, t1, gap1)
    wob1 = [(-3, 0), (2, -3), (-2, 2), (3, -2), (-2, 1), (0, 0), (3, -2), (-2, 1), (2, -1)]
    g1 = layout(text1, w1, h1, t1, (W - lw1) / 2, 10 + t1 / 2 + h1, gap1, wob1)

    # bottom line
    fw2 = 26
    t2 = fw2 + 2 * ol
    h2 = 80
    w2 = {"F": 42, "A": 74, "C": 62, "T": 56, "O": 66, "R": 54, "Y": 64, " ": 30}
    gap2 = -3
    text2 = "FACTORY"
    lw2 = line_width(text2, w2, t2, gap2)
    wob2 = [(2, 0), (-2, -2), (2, 1), (-1, -1), (2, 1), (-2, -1), (2, 0)]
    base2 = 228 + t2 / 2 + h2 - 10
    g2 = layout(text2, w2, h2, t2, (W - lw2) / 2, base2, gap2, wob2)

    olive = [g for g in g1[:5]]
    oil = [g for g in g1[5:]]

    s = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
         '  <!-- Game title lettering: OLIVE OIL / FACTORY. Made by tools/art/make_title.py -->',
         '  <defs>',
         f'    <linearGradient id="green" gradientUnits="userSpaceOnUse" x1="0" y1="{-h1}" x2="0" y2="0">',
         '      <stop offset="0" stop-color="#BDE583"/><stop offset="0.5" stop-color="#9CC646"/><stop offset="1" stop-color="#86AE34"/>',
         '    </linearGradient>',
         f'    <linearGradient id="gold" gradientUnits="userSpaceOnUse" x1="0" y1="{-h1}" x2="0" y2="0">',
         '      <stop offset="0" stop-color="#FFE68A"/><stop offset="0.45" stop-color="#FFD447"/><stop offset="1" stop-color="#F2B705"/>',
         '    </linearGradient>',
         f'    <linearGradient id="gold2" gradientUnits="userSpaceOnUse" x1="0" y1="{-h2}" x2="0" y2="0">',
         '      <stop offset="0" stop-color="#FFE68A"/><stop offset="0.45" stop-color="#FFD447"/><stop offset="1" stop-color="#F2B705"/>',
         '    </linearGradient>',
         '  </defs>']
    s += layers(olive, fw1, ol, 12, "#4E8C2A", "url(#green)", 6)
    s += layers(oil, fw1, ol, 12, "#C98A00", "url(#gold)", 6)
    s += layers(g2, fw2, ol, 10, "#C98A00", "url(#gold2)", 5)
    x_left = (W - lw2) / 2 + 4
    x_right = (W + lw2) / 2 - 4
    s += branch(x_left, base2 - 34, True, 1.0)
    s += branch(x_right, base2 - 34, False, 1.0)
    s.append("</svg>")
    with open(out_path, "w") as f:
        f.write("\n".join(s) + "\n")
    print("wrote", os.path.normpath(out_path))


if __name__ == "__main__":
    main()

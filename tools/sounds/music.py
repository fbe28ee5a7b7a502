#!/usr/bin/env python3
"""Background music: a gentle 16-bar loop in C major at 105 BPM.

Usage: music.py OUT.wav

Marimba tune over a strummed ukulele and a round plucked bass, with a soft
shaker. Every note is written with wrap-around, so whatever still rings at
the end of bar 16 continues at the start of bar 1 and the file loops
without a seam. Bar 16 is a G7 that resolves into the C of bar 1.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
from dsp import SR, TWO_PI  # noqa: E402

BPM = 105
BEAT = SR * 60 // BPM          # 25200 samples, a whole number on purpose
BAR = 4 * BEAT
BARS = 16
LENGTH = BARS * BAR

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C5' -> 72, 'F#4' -> 66."""
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + n


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ------------------------------------------------------------------ score

# one chord per bar; a pair splits the bar into two halves
CHORDS = ["C", "Am", "F", "G", "C", "Am", ("Dm", "G"), "C",
          "F", "G", "Em", "Am", "F", "C", "Dm", "G7"]

# ukulele shapes, strings in playing order g' c' e' a'
UKE = {
    "C": ("G4", "C4", "E4", "C5"),
    "Am": ("A4", "C4", "E4", "A4"),
    "F": ("A4", "C4", "F4", "A4"),
    "G": ("G4", "D4", "G4", "B4"),
    "Dm": ("A4", "D4", "F4", "A4"),
    "Em": ("G4", "E4", "G4", "B4"),
    "G7": ("G4", "D4", "F4", "B4"),
}

BASS_ROOT = {"C": "C3", "Am": "A2", "F": "F2", "G": "G2", "Dm": "D3", "Em": "E3", "G7": "G2"}

# the tune, one string per bar: NOTE:BEATS, "r" is a rest
MELODY = [
    "E5:1 G5:1 E5:.5 D5:.5 C5:1",
    "A4:.5 C5:.5 E5:1 D5:.5 C5:.5 A4:1",
    "A4:1 C5:1 F5:.5 E5:.5 D5:1",
    "D5:1 B4:.5 C5:.5 D5:1.5 r:.5",
    "E5:1 G5:1 A5:.5 G5:.5 E5:1",
    "C5:.5 D5:.5 E5:1 A4:1 C5:1",
    "D5:1 F5:1 B4:.5 D5:.5 G5:1",
    "C5:2 r:1 G4:.5 A4:.5",
    "C5:.5 F5:.5 A5:1 G5:.5 F5:.5 A5:1",
    "G5:1 D5:.5 E5:.5 D5:1 B4:1",
    "E5:1 G5:1 B5:.5 A5:.5 G5:1",
    "A5:1 E5:1 C5:.5 D5:.5 E5:1",
    "F5:1 A5:1 G5:.5 F5:.5 C5:1",
    "E5:1 G5:1 E5:.5 D5:.5 C5:1",
    "D5:.5 E5:.5 F5:1 A5:1 F5:.5 D5:.5",
    "G5:1.5 F5:.5 D5:1 B4:.5 D5:.5",
]

# island strum: (eighth of the bar, down stroke?, strength)
STRUM = [(0, True, 1.0), (2, True, 0.75), (3, False, 0.5),
         (5, False, 0.55), (6, True, 0.7), (7, False, 0.45)]


def chord_at(bar, eighth):
    c = CHORDS[bar]
    if isinstance(c, tuple):
        return c[0] if eighth < 4 else c[1]
    return c


def parse_bar(text):
    notes = []
    pos = 0.0
    for tok in text.split():
        name, beats = tok.split(":")
        beats = float(beats)
        if name != "r":
            notes.append((pos, beats, midi(name)))
        pos += beats
    assert abs(pos - 4.0) < 1e-9, text
    return notes


# ------------------------------------------------------------ instruments

def marimba(freq, seconds, vel):
    x = dsp.modal(seconds, [(freq, 0.42, 1.0),
                            (freq * 3.98, 0.07, 0.22),
                            (freq * 9.9, 0.018, 0.04)], attack=0.003)
    return dsp.fade([v * vel for v in x], 0.0, 0.06)


def glock(freq, seconds, vel):
    x = dsp.modal(seconds, [(freq, 0.5, 1.0), (freq * 2.76, 0.12, 0.2)], attack=0.002)
    return dsp.fade([v * vel for v in x], 0.0, 0.08)


def bass(freq, seconds, vel):
    x = dsp.modal(seconds, [(freq, 0.6, 1.0), (freq * 2, 0.3, 0.55),
                            (freq * 3, 0.15, 0.25), (freq * 4, 0.08, 0.1)], attack=0.008)
    return dsp.fade([v * vel for v in x], 0.0, 0.05)


# ------------------------------------------------------------------ tracks

def render_uke(out, r):
    # gather every string stroke, then let each ring until that string is hit again
    hits = []
    for bar in range(BARS):
        for eighth, down, strength in STRUM:
            shape = UKE[chord_at(bar, eighth)]
            order = list(range(4)) if down else [3, 2, 1]
            spread = int(0.011 * SR) if down else int(0.008 * SR)
            start = bar * BAR + eighth * BEAT // 2 + int(r.uniform(-0.004, 0.004) * SR)
            for k, s in enumerate(order):
                vel = strength * r.uniform(0.85, 1.0) * (0.8 if s == 0 else 1.0)
                hits.append((start + k * spread, s, midi(shape[s]), vel))
    hits.sort()
    for idx, (start, s, m, vel) in enumerate(hits):
        nxt = None
        for later in hits[idx + 1:] + [(h[0] + LENGTH,) + h[1:] for h in hits[:idx + 1]]:
            if later[1] == s:
                nxt = later[0]
                break
        ring = min(1.4, (nxt - start) / SR + 0.03)
        p = dsp.pluck(hz(m), ring, r, decay=0.994, brightness=0.35, amp=vel)
        p = dsp.fade(p, 0.0, 0.03)
        dsp.mix_into(out, p, start % LENGTH, 1.0, wrap=True)


def render_melody(out, r):
    for bar, text in enumerate(MELODY):
        for pos, beats, m in parse_bar(text):
            start = bar * BAR + int(pos * BEAT)
            vel = (1.0 if pos == int(pos) else 0.82) * r.uniform(0.92, 1.0)
            ring = min(1.6, beats * BEAT / SR + 0.45)
            dsp.mix_into(out, marimba(hz(m), ring, vel), start, 1.0, wrap=True)
            if bar >= 8:
                # second half: a soft glockenspiel an octave up sweetens the tune
                dsp.mix_into(out, glock(hz(m + 12), ring, vel), start, 0.12, wrap=True)


def render_bass(out, r):
    for bar in range(BARS):
        for half in (0, 1):
            chord = chord_at(bar, half * 4)
            root = midi(BASS_ROOT[chord])
            fifth = root + 7 if root + 7 <= midi("E3") else root - 5
            if half == 0:
                notes = [(0.0, 1.5, root, 1.0), (1.5, 0.5, root, 0.6)]
            else:
                notes = [(2.0, 1.0, fifth, 0.85), (3.0, 1.0, root + 12 if root < midi("C3") else root, 0.7)]
            if isinstance(CHORDS[bar], tuple):
                notes = [(2.0 * half, 2.0, root, 0.9)]
            for pos, beats, m, vel in notes:
                start = bar * BAR + int(pos * BEAT)
                ring = beats * BEAT / SR + 0.05
                dsp.mix_into(out, bass(hz(m), ring, vel * r.uniform(0.93, 1.0)), start, 1.0, wrap=True)


def render_shaker(out, r):
    dur = 0.08
    for bar in range(BARS):
        for eighth in range(8):
            vel = 0.6 if eighth % 2 == 0 else 1.0
            if bar < 8:
                vel *= 0.7
            nz = dsp.biquad(dsp.noise(dur, r), "hp", 6000.0, 0.7)
            env = dsp.env_points([(0.0, 0.0), (0.012, 1.0), (0.03, 0.35), (dur, 0.0)], dur)
            start = bar * BAR + eighth * BEAT // 2 + int(r.uniform(-0.003, 0.003) * SR)
            dsp.mix_into(out, dsp.multiply(nz, env), start, vel * r.uniform(0.8, 1.0), wrap=True)


def render_kick(out):
    dur = 0.25
    for bar in range(BARS):
        for beat in (0, 2):
            x = dsp.sweep_sine(dur, lambda t: 50.0 + 60.0 * math.exp(-t / 0.02))
            x = dsp.multiply(x, dsp.decay_env(dur, 0.07, attack=0.002))
            dsp.mix_into(out, dsp.fade(x, 0.0, 0.02), bar * BAR + beat * BEAT, 1.0, wrap=True)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: music.py OUT.wav")
    tracks = {}
    for name, fn, seed in (("uke", render_uke, 1), ("melody", render_melody, 2),
                           ("bass", render_bass, 3), ("shaker", render_shaker, 4)):
        buf = [0.0] * LENGTH
        fn(buf, dsp.rng(seed))
        tracks[name] = buf
    kick = [0.0] * LENGTH
    render_kick(kick)
    tracks["kick"] = kick
    levels = {"melody": 0.55, "uke": 0.22, "bass": 0.42, "shaker": 0.05, "kick": 0.18}
    mixbuf = [0.0] * LENGTH
    for name, buf in tracks.items():
        g = levels[name]
        for i, v in enumerate(buf):
            mixbuf[i] += g * v
    mean = sum(mixbuf) / LENGTH
    mixbuf = [v - mean for v in mixbuf]
    dsp.write_wav(sys.argv[1], dsp.normalize(mixbuf, -3.0))


if __name__ == "__main__":
    main()

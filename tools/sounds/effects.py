#!/usr/bin/env python3
"""Synthesises the game's interface sounds and sound effects.

Usage: effects.py OUTDIR   (writes one 16-bit mono WAV per sound)

Each sound is built from noise, sines, decaying modes and plucked strings.
Short sounds get fades so they start and end at zero; the *loop* sounds are
built so their last sample runs straight into their first.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dsp  # noqa: E402
from dsp import SR, TWO_PI, n_samples  # noqa: E402

PEAK_DB = -1.5          # headroom so the ogg encoder does not overshoot
LOOP_PEAK_DB = -3.0     # loops play for a long time: a little softer


def finish(x, fade_in=0.003, fade_out=0.015, peak_db=PEAK_DB, drive=0.0):
    """Fades, pads and normalises a one-shot; drive > 0 rounds off the
    sharpest peaks so short transients sound as loud as the rest."""
    x = dsp.dc_block(x, 25.0)
    if drive > 0.0:
        x = dsp.soft_clip(dsp.normalize(x, 0.0), drive)
        peak_db -= 1.5      # dense waveforms overshoot more once encoded
    x = dsp.fade(x, fade_in, fade_out)
    # a few ms of silence either side keep the ogg encoder's pre-echo off the edges
    x = dsp.silence(0.008) + x + dsp.silence(0.004)
    return dsp.normalize(x, peak_db)


def finish_loop(x, peak_db=LOOP_PEAK_DB, drive=0.0):
    # no fades: the loop builders already made the seam continuous
    if drive > 0.0:
        x = dsp.soft_clip(dsp.normalize(x, 0.0), drive)
    return dsp.normalize(x, peak_db)


def periodic_dc_block(x):
    """Removes DC without a filter (a filter would break the loop seam)."""
    m = sum(x) / len(x)
    return [v - m for v in x]


def tick(seconds, freq, tau, r, noise_amt=0.5, noise_tau=0.002, bp=None):
    """A short click: one decaying mode plus a tiny noise transient."""
    x = dsp.resonator(seconds, freq, tau)
    nz = dsp.noise(seconds, r)
    if bp:
        nz = dsp.biquad(nz, "bp", bp, 1.2)
    env = dsp.decay_env(seconds, noise_tau, attack=0.0003)
    for i in range(len(x)):
        x[i] += noise_amt * nz[i] * env[i]
    return x


def thud(seconds, f_start, f_end, tau, sweep_tau=0.03):
    """Low body hit: a sine dropping in pitch, decaying."""
    def f(t):
        return f_end + (f_start - f_end) * math.exp(-t / sweep_tau)
    x = dsp.sweep_sine(seconds, f)
    return dsp.multiply(x, dsp.decay_env(seconds, tau, attack=0.001))


# ====================================================================== UI

def touch():
    """Soft bubble pop when something is picked up."""
    dur = 0.12
    x = dsp.sweep_sine(dur, lambda t: 380.0 + 520.0 * (1.0 - math.exp(-t / 0.025)),
                       partials=((1, 1.0), (2, 0.12)))
    x = dsp.multiply(x, dsp.decay_env(dur, 0.03, attack=0.004))
    return finish(x, 0.002, 0.02)


def click():
    """Bright short tick for letting go and buttons."""
    dur = 0.08
    r = dsp.rng(11)
    x = tick(dur, 2100.0, 0.012, r, noise_amt=0.6, bp=4200.0)
    x2 = dsp.resonator(dur, 3350.0, 0.006, 0.5)
    x3 = dsp.resonator(dur, 1050.0, 0.015, 0.35)
    x = [a + b + c for a, b, c in zip(x, x2, x3)]
    return finish(x, 0.0005, 0.02, drive=1.5)


def whoosh():
    """Air swish for things sliding in."""
    dur = 0.42
    r = dsp.rng(12)
    nz = dsp.noise(dur, r)

    def center(t):
        u = t / dur
        return 350.0 * (9.0 ** math.sin(math.pi * min(1.0, u * 1.15)))
    x = dsp.biquad(nz, "bp", center, 1.6)
    x2 = dsp.biquad(nz, "bp", lambda t: center(t) * 1.9, 2.5)
    x = [a + 0.4 * b for a, b in zip(x, x2)]
    env = dsp.env_points([(0.0, 0.0), (0.05, 0.25), (0.22, 1.0), (0.32, 0.45), (dur, 0.0)], dur)
    x = dsp.multiply(x, env)
    return finish(x, 0.01, 0.03)


def bell_note(freq, seconds, tau, amp=1.0):
    # a glassy chime: fundamental plus a few slightly stretched partials
    return dsp.modal(seconds, [(freq, tau, amp),
                               (freq * 2.01, tau * 0.6, amp * 0.35),
                               (freq * 3.03, tau * 0.4, amp * 0.15),
                               (freq * 4.12, tau * 0.25, amp * 0.07)], attack=0.0015)


PENTA = [0, 2, 4, 7, 9]


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def sparkle():
    """Twinkly chime cascade for star bursts."""
    dur = 0.85
    r = dsp.rng(13)
    out = dsp.silence(dur)
    notes = [84 + 12 * (i // 5) + PENTA[i % 5] for i in range(11)]   # C6 .. C8
    t = 0.0
    for k in range(14):
        m = notes[min(len(notes) - 1, int(r.uniform(2, 10)) if k else 5)]
        amp = 0.9 * (1.0 - k / 18.0)
        note = bell_note(midi_hz(m), dur - t, 0.16, amp)
        dsp.mix_into(out, note, t)
        t += r.uniform(0.025, 0.05)
        if t > 0.55:
            break
    shimmer = dsp.biquad(dsp.noise(dur, r), "hp", 7000.0, 0.7)
    env = dsp.env_points([(0.0, 0.0), (0.05, 0.06), (0.5, 0.03), (dur, 0.0)], dur)
    out = [a + b * e for a, b, e in zip(out, shimmer, env)]
    return finish(out, 0.001, 0.12)


# ================================================================ orchard

def shovel():
    """Spade scraping into soil, then the soft thud of the dirt."""
    dur = 0.62
    r = dsp.rng(21)
    out = dsp.silence(dur)
    # scrape: gritty band of noise with random grain bursts
    sl = 0.26
    nz = dsp.noise(sl, r)
    scrape = dsp.biquad(nz, "bp", lambda t: 1500.0 + 1600.0 * t / sl, 2.0)
    grit = []
    g = 0.0
    for i in range(len(scrape)):
        if i % 90 == 0:
            g = r.uniform(0.25, 1.0)
        grit.append(g)
    grit = dsp.onepole_lp(grit, 300.0)
    env = dsp.env_points([(0.0, 0.0), (0.03, 0.8), (0.18, 1.0), (sl, 0.0)], sl)
    scrape = [s * a * e for s, a, e in zip(scrape, grit, env)]
    dsp.mix_into(out, scrape, 0.0, 0.75)
    # the load of earth landing
    t0 = 0.28
    body = thud(dur - t0, 130.0, 55.0, 0.07)
    dirt = dsp.biquad(dsp.noise(dur - t0, r), "lp", 900.0, 0.8)
    dirt = dsp.multiply(dirt, dsp.decay_env(dur - t0, 0.06, attack=0.002))
    dsp.mix_into(out, body, t0, 1.0)
    dsp.mix_into(out, dirt, t0, 0.9)
    return finish(out, 0.005, 0.05)


def seed():
    """Seeds pouring out of a packet: a rattle of tiny grains."""
    dur = 0.8
    r = dsp.rng(22)
    out = dsp.silence(dur)
    dens = dsp.env_points([(0.0, 0.0), (0.12, 1.0), (0.5, 0.8), (0.75, 0.0)], dur)
    n = len(out)
    i = 0
    while i < n:
        if r.random() < 0.004 + 0.05 * dens[i]:
            g_dur = r.uniform(0.003, 0.009)
            f = r.uniform(2800.0, 7500.0)
            grain = dsp.resonator(g_dur, f, g_dur / 3.0, r.uniform(0.2, 1.0) * (0.3 + dens[i]))
            dsp.mix_into(out, dsp.fade(grain, 0.0003, 0.001), i)
            i += r.randint(30, 160)
        else:
            i += 20
    bed = dsp.biquad(dsp.noise(dur, r), "bp", 5000.0, 1.0)
    out = [a + 0.06 * b * d for a, b, d in zip(out, bed, dens)]
    return finish(out, 0.005, 0.06, drive=2.0)


def water():
    """Watering can shower, loops (2 s)."""
    length = 2.0
    xf = 0.25
    r = dsp.rng(23)
    total = length + xf
    nz = dsp.noise(total, r)
    hiss = dsp.biquad(nz, "bp", 3200.0, 0.6)
    hiss = dsp.biquad(hiss, "hp", 900.0, 0.7)
    bed = dsp.loop_crossfade(hiss, length)
    # gentle swell, periodic in the loop
    n = len(bed)
    bed = [v * (0.8 + 0.2 * math.sin(TWO_PI * 2 * i / n)) for i, v in enumerate(bed)]
    drops = [0.0] * n
    t = 0.0
    while t < length:
        f0 = r.uniform(1200.0, 3400.0)
        d = r.uniform(0.012, 0.03)
        blip = dsp.sweep_sine(d, lambda tt, f0=f0: f0 * (1.0 + 12.0 * tt))
        blip = dsp.multiply(blip, dsp.decay_env(d, d / 3.0, attack=0.001))
        dsp.mix_into(drops, blip, n_samples(t), r.uniform(0.15, 0.5), wrap=True)
        t += r.uniform(0.006, 0.03)
    out = [0.55 * a + b for a, b in zip(bed, drops)]
    return finish_loop(periodic_dc_block(out))



def pour():
    """Thick olive oil glugging out of a spout, loops (2 s)."""
    length = 2.0
    xf = 0.25
    r = dsp.rng(24)
    n = n_samples(length)
    stream = dsp.biquad(dsp.noise(length + xf, r), "lp", 600.0, 0.7)
    stream = dsp.biquad(stream, "hp", 120.0, 0.7)
    stream = dsp.loop_crossfade(stream, length)
    glugs = [0.0] * n
    count = 6
    for k in range(count):
        t = k * length / count + r.uniform(-0.02, 0.02)
        f0 = r.uniform(170.0, 210.0)
        d = 0.16
        g = dsp.sweep_sine(d, lambda tt, f0=f0: f0 * (1.0 + 2.2 * tt / d),
                           partials=((1, 1.0), (2, 0.25), (3, 0.08)))
        g = dsp.multiply(g, dsp.decay_env(d, 0.045, attack=0.008))
        dsp.mix_into(glugs, g, n_samples(max(0.0, t)), 1.0, wrap=True)
        # a small second bubble after each glug
        t2 = t + 0.12
        f1 = r.uniform(320.0, 380.0)
        b = dsp.sweep_sine(0.06, lambda tt, f1=f1: f1 * (1.0 + 4.0 * tt),
                           partials=((1, 1.0),))
        b = dsp.multiply(b, dsp.decay_env(0.06, 0.015, attack=0.003))
        dsp.mix_into(glugs, b, n_samples(t2), 0.4, wrap=True)
    out = [1.0 * a + b for a, b in zip(stream, glugs)]
    return finish_loop(periodic_dc_block(out))


# ================================================================ trucks

def truck():
    """Friendly little truck engine ticking over, loops (2 s)."""
    length = 2.0
    n = n_samples(length)
    r = dsp.rng(25)
    firing = 25                      # exhaust puffs per second, 50 in the loop
    count = int(firing * length)
    out = [0.0] * n
    pattern = (1.0, 0.78, 0.9, 0.72)
    for k in range(count):
        a = pattern[k % 4] * r.uniform(0.9, 1.0)
        puff = dsp.modal(0.09, [(165.0 * r.uniform(0.98, 1.02), 0.018, 1.0),
                                (410.0, 0.01, 0.45), (880.0, 0.005, 0.2)], attack=0.0015)
        burst = dsp.biquad(dsp.noise(0.03, r), "bp", 700.0, 0.8)
        burst = dsp.multiply(burst, dsp.decay_env(0.03, 0.004, attack=0.0005))
        dsp.mix_into(puff, burst, 0, 0.25)
        dsp.mix_into(out, puff, k * n // count, a, wrap=True)
    # body hum: whole-number cycles so it repeats exactly
    for i in range(n):
        t = i / SR
        out[i] += 0.35 * math.sin(TWO_PI * 50.0 * t) + 0.15 * math.sin(TWO_PI * 100.0 * t + 0.7)
        out[i] *= 0.9 + 0.1 * math.sin(TWO_PI * 1.0 * t)
    rum = dsp.biquad(dsp.noise(length + 0.25, r), "lp", 400.0, 0.8)
    rum = dsp.loop_crossfade(rum, length)
    out = [a + 0.5 * b for a, b in zip(out, rum)]
    return finish_loop(periodic_dc_block(out), -2.0)


def horn():
    """Friendly two-tone toot-toot."""
    dur = 0.62
    out = dsp.silence(dur)

    def toot(seconds):
        tone = [0.0] * n_samples(seconds)
        for f in (392.0, 494.0):           # G4 + B4, a sweet major third
            bend = (lambda t, f=f: f * (0.97 + 0.03 * min(1.0, t / 0.03)))
            v = dsp.sweep_sine(seconds, bend,
                               partials=((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2),
                                         (5, 0.14), (6, 0.08), (7, 0.05)))
            tone = [a + b for a, b in zip(tone, v)]
        tone = dsp.biquad(tone, "lp", 2400.0, 0.9)
        env = dsp.env_points([(0.0, 0.0), (0.02, 1.0), (seconds - 0.04, 0.9), (seconds, 0.0)],
                             seconds)
        return dsp.multiply(tone, env)
    dsp.mix_into(out, toot(0.2), 0.0)
    dsp.mix_into(out, toot(0.36), 0.25)
    return finish(out, 0.003, 0.02)


def door():
    """Truck door swinging shut: latch click and a solid clunk."""
    dur = 0.42
    r = dsp.rng(26)
    out = dsp.silence(dur)
    latch = tick(0.05, 2600.0, 0.008, r, noise_amt=0.8, bp=3000.0)
    dsp.mix_into(out, latch, 0.0, 0.5)
    body = dsp.modal(dur - 0.015, [(95.0, 0.09, 1.0), (168.0, 0.06, 0.6),
                                   (262.0, 0.04, 0.35), (410.0, 0.025, 0.2)], attack=0.002)
    dsp.mix_into(out, body, 0.015, 1.0)
    slam = dsp.biquad(dsp.noise(0.1, r), "lp", 1200.0, 0.8)
    slam = dsp.multiply(slam, dsp.decay_env(0.1, 0.018, attack=0.001))
    dsp.mix_into(out, slam, 0.015, 0.8)
    catch = tick(0.04, 1900.0, 0.006, r, noise_amt=0.6, bp=2500.0)
    dsp.mix_into(out, catch, 0.07, 0.3)
    return finish(out, 0.001, 0.06)


# ================================================================ factory

def conveyor():
    """Conveyor belt rumble with a rhythmic clack of rollers, loops (2 s)."""
    length = 2.0
    n = n_samples(length)
    r = dsp.rng(31)
    rum = dsp.biquad(dsp.noise(length + 0.25, r), "lp", 180.0, 0.9)
    rum = dsp.loop_crossfade(rum, length)
    motor = [0.35 * math.sin(TWO_PI * 100.0 * i / SR) + 0.15 * math.sin(TWO_PI * 200.0 * i / SR)
             for i in range(n)]
    clacks = [0.0] * n
    for k in range(8):
        accent = 1.0 if k % 2 == 0 else 0.6
        c = tick(0.06, 900.0 + (k % 2) * 250.0, 0.012, r, noise_amt=0.8, bp=1800.0)
        thump = dsp.resonator(0.06, 180.0, 0.015, 0.6)
        c = [a + b for a, b in zip(c, thump)]
        dsp.mix_into(clacks, dsp.fade(c, 0.0005, 0.01), k * n // 8, accent, wrap=True)
    out = [2.2 * a + 0.5 * b + 0.9 * c for a, b, c in zip(rum, motor, clacks)]
    return finish_loop(periodic_dc_block(out), drive=1.5)


def valve():
    """A wheel valve turned: stick-slip squeak and a little clunk."""
    dur = 0.52
    r = dsp.rng(32)
    out = dsp.silence(dur)
    sq = 0.4

    def f(t):
        return 620.0 + 380.0 * (t / sq) + 35.0 * math.sin(TWO_PI * 22.0 * t)
    tone = dsp.sweep_sine(sq, f, partials=((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.15)))
    tone = dsp.biquad(tone, "bp", 1900.0, 1.4)
    stick = []
    for i in range(len(tone)):
        t = i / SR
        stick.append(0.6 + 0.4 * (0.5 + 0.5 * math.sin(TWO_PI * 11.0 * t + 1.3 * math.sin(TWO_PI * 3.0 * t))))
    env = dsp.env_points([(0.0, 0.0), (0.04, 1.0), (0.32, 0.9), (sq, 0.0)], sq)
    tone = [a * b * c for a, b, c in zip(tone, stick, env)]
    dsp.mix_into(out, tone, 0.0, 1.0)
    clunk = dsp.modal(0.12, [(320.0, 0.03, 0.6), (760.0, 0.02, 0.3)], attack=0.001)
    dsp.mix_into(out, clunk, 0.4, 0.7)
    dsp.mix_into(out, tick(0.05, 2400.0, 0.006, r, 0.5, bp=3000.0), 0.4, 0.3)
    return finish(out, 0.005, 0.04)


def fill():
    """A bottle filling up: gurgle whose pitch climbs as it fills."""
    dur = 1.5
    r = dsp.rng(33)

    def res(t):
        return 320.0 * (4.2 ** (t / dur))
    nz = dsp.noise(dur, r)
    body = dsp.biquad(nz, "bp", res, 7.0)
    gurgle = []
    g = 0.5
    target = 0.5
    for i in range(len(body)):
        if i % 2200 == 0:
            target = r.uniform(0.35, 1.0)
        g += 0.002 * (target - g)
        gurgle.append(g)
    body = [a * b for a, b in zip(body, gurgle)]
    out = [1.5 * v for v in body]
    t = 0.04
    while t < dur - 0.1:
        f0 = res(t) * r.uniform(0.9, 1.15)
        d = 0.05
        b = dsp.sweep_sine(d, lambda tt, f0=f0: f0 * (1.0 + 3.0 * tt))
        b = dsp.multiply(b, dsp.decay_env(d, 0.014, attack=0.002))
        dsp.mix_into(out, b, t, r.uniform(0.35, 0.7))
        t += r.uniform(0.04, 0.09)
    env = dsp.env_points([(0.0, 0.0), (0.08, 1.0), (1.3, 1.0), (dur, 0.0)], dur)
    out = dsp.multiply(out, env)
    return finish(out, 0.01, 0.08)


def machine():
    """A press machine at work: whirring motor and a press every second, loops (2 s)."""
    length = 2.0
    n = n_samples(length)
    r = dsp.rng(34)
    whirr = [0.0] * n
    for i in range(n):
        t = i / SR
        wob = 0.8 + 0.2 * math.sin(TWO_PI * 1.0 * t)          # one cycle per press
        whirr[i] = wob * (0.6 * math.sin(TWO_PI * 120.0 * t) +
                          0.35 * math.sin(TWO_PI * 240.0 * t + 0.5) +
                          0.25 * math.sin(TWO_PI * 360.0 * t + 1.1) +
                          0.12 * math.sin(TWO_PI * 600.0 * t + 2.0) +
                          0.10 * math.sin(TWO_PI * 720.0 * t + 0.3 * math.sin(TWO_PI * 4.0 * t)))
    air = dsp.biquad(dsp.noise(length + 0.25, r), "bp", 1100.0, 1.5)
    air = dsp.loop_crossfade(air, length)
    press = [0.0] * n
    for k in range(2):
        at = k * n // 2
        p = thud(0.25, 160.0, 60.0, 0.06)
        dsp.mix_into(press, p, at, 1.0, wrap=True)
        clank = dsp.modal(0.15, [(540.0, 0.04, 0.4), (1230.0, 0.025, 0.25)], attack=0.001)
        dsp.mix_into(press, clank, at, 0.9, wrap=True)
        hiss = dsp.biquad(dsp.noise(0.3, r), "hp", 3500.0, 0.7)
        hiss = dsp.multiply(hiss, dsp.env_points([(0.0, 0.0), (0.05, 0.5), (0.3, 0.0)], 0.3))
        dsp.mix_into(press, hiss, at + n_samples(0.3), 0.5, wrap=True)
    out = [0.5 * a + 0.35 * b + 1.0 * c for a, b, c in zip(whirr, air, press)]
    return finish_loop(periodic_dc_block(out))


def stamp():
    """Rubber stamp thump on a label."""
    dur = 0.3
    r = dsp.rng(35)
    out = thud(dur, 170.0, 48.0, 0.07, sweep_tau=0.02)
    slap = dsp.biquad(dsp.noise(dur, r), "lp", 1500.0, 0.8)
    slap = dsp.multiply(slap, dsp.decay_env(dur, 0.012, attack=0.0005))
    out = [a + 0.7 * b for a, b in zip(out, slap)]
    return finish(out, 0.0008, 0.05, drive=1.5)


def cap():
    """A cap twisted on with a ratchet and a final snap."""
    dur = 0.42
    r = dsp.rng(36)
    out = dsp.silence(dur)
    for k, t in enumerate((0.0, 0.05, 0.1, 0.145, 0.19, 0.23)):
        c = tick(0.03, 3200.0 + 150.0 * (k % 2), 0.004, r, noise_amt=0.6, bp=4500.0)
        dsp.mix_into(out, c, t, 0.35 + 0.05 * k)
    snap = tick(0.12, 1700.0, 0.012, r, noise_amt=0.9, bp=2600.0)
    snap2 = dsp.modal(0.12, [(620.0, 0.025, 0.5), (2900.0, 0.01, 0.3)], attack=0.0005)
    snap = [a + b for a, b in zip(snap, snap2)]
    dsp.mix_into(out, snap, 0.29, 1.0)
    return finish(out, 0.0008, 0.04, drive=2.0)


def dryer():
    """Warm air blower humming with a hiss of steam, loops (2 s)."""
    length = 2.0
    n = n_samples(length)
    r = dsp.rng(37)
    hum = [0.0] * n
    for i in range(n):
        t = i / SR
        hum[i] = (0.5 * math.sin(TWO_PI * 100.0 * t) + 0.3 * math.sin(TWO_PI * 200.0 * t + 0.4) +
                  0.12 * math.sin(TWO_PI * 300.0 * t + 1.0))
    nz = dsp.noise(length + 0.3, r)
    air = dsp.biquad(nz, "lp", 1800.0, 0.7)
    air = dsp.loop_crossfade(dsp.biquad(air, "hp", 150.0, 0.7), length)
    steam = dsp.biquad(dsp.noise(length + 0.3, r), "hp", 4500.0, 0.7)
    steam = dsp.loop_crossfade(steam, length)
    out = [0.0] * n
    for i in range(n):
        swell = 0.55 + 0.45 * math.sin(TWO_PI * 0.5 * i / SR) ** 2     # one breath per loop
        out[i] = 0.5 * hum[i] + 1.0 * air[i] + 0.35 * steam[i] * swell
    return finish_loop(periodic_dc_block(out))


def steam():
    """A puff of steam hissing out."""
    dur = 1.0
    r = dsp.rng(38)
    nz = dsp.noise(dur, r)
    x = dsp.biquad(nz, "hp", 2800.0, 0.7)
    x2 = dsp.biquad(nz, "bp", lambda t: 6500.0 - 2000.0 * t, 1.2)
    x = [a + 0.7 * b for a, b in zip(x, x2)]
    sputter = []
    s = 1.0
    for i in range(len(x)):
        if i % 1500 == 0:
            s = r.uniform(0.75, 1.0)
        sputter.append(s)
    sputter = dsp.onepole_lp(sputter, 40.0)
    env = dsp.env_points([(0.0, 0.0), (0.04, 1.0), (0.35, 0.8), (dur, 0.0)], dur)
    x = [a * b * c for a, b, c in zip(x, sputter, env)]
    return finish(x, 0.01, 0.05)


def drop():
    """An olive or a leaf landing: a round little plop."""
    dur = 0.3
    x = dsp.sweep_sine(dur, lambda t: 260.0 + 560.0 * (1.0 - math.exp(-t / 0.03)),
                       partials=((1, 1.0), (2, 0.1)))
    x = dsp.multiply(x, dsp.decay_env(dur, 0.045, attack=0.003))
    low = thud(dur, 140.0, 90.0, 0.03)
    x = [a + 0.5 * b for a, b in zip(x, low)]
    return finish(x, 0.002, 0.06)


def trash():
    """Something tossed into a metal bin: bounce and rattle."""
    dur = 0.52
    r = dsp.rng(39)
    out = dsp.silence(dur)
    can = [(430.0, 0.12, 0.6), (1120.0, 0.08, 0.45), (1870.0, 0.06, 0.35),
           (2650.0, 0.045, 0.25), (3420.0, 0.03, 0.2)]
    for t, g in ((0.0, 1.0), (0.085, 0.55), (0.15, 0.35), (0.2, 0.22), (0.24, 0.15)):
        modes = [(f * r.uniform(0.98, 1.02), tau, a * r.uniform(0.6, 1.0)) for f, tau, a in can]
        hit = dsp.modal(dur - t, modes, attack=0.0008)
        dsp.mix_into(out, hit, t, g)
        knock = dsp.biquad(dsp.noise(0.05, r), "bp", 1500.0, 0.9)
        knock = dsp.multiply(knock, dsp.decay_env(0.05, 0.008, attack=0.0005))
        dsp.mix_into(out, knock, t, g * 0.8)
    dsp.mix_into(out, thud(0.25, 160.0, 90.0, 0.05), 0.0, 0.8)
    return finish(out, 0.0008, 0.08, drive=1.5)


# ============================================================= celebrate

def pop():
    """Cheerful balloon pop."""
    dur = 0.3
    r = dsp.rng(41)
    nz = dsp.noise(dur, r)
    burst = dsp.biquad(nz, "hp", 500.0, 0.7)
    burst = dsp.multiply(burst, dsp.decay_env(dur, 0.012, attack=0.0003))
    air = dsp.biquad(nz, "bp", 2500.0, 0.8)
    air = dsp.multiply(air, dsp.decay_env(dur, 0.06, attack=0.002))
    body = thud(dur, 220.0, 80.0, 0.025, sweep_tau=0.01)
    x = [a + 0.25 * b + 0.6 * c for a, b, c in zip(burst, air, body)]
    return finish(x, 0.0003, 0.06, drive=2.5)


def firework():
    """Rising whistle, a soft bang and a sparkling crackle."""
    dur = 1.5
    r = dsp.rng(42)
    out = dsp.silence(dur)
    wl = 0.55

    def wf(t):
        return 900.0 + 1700.0 * (t / wl) ** 1.3 + 25.0 * math.sin(TWO_PI * 9.0 * t)
    whistle = dsp.sweep_sine(wl, wf, partials=((1, 1.0), (2, 0.08)))
    breath = dsp.biquad(dsp.noise(wl, r), "bp", lambda t: wf(t), 6.0)
    env = dsp.env_points([(0.0, 0.0), (0.08, 0.5), (0.5, 0.8), (wl, 0.0)], wl)
    whistle = [(a * 0.5 + b * 0.8) * e for a, b, e in zip(whistle, breath, env)]
    dsp.mix_into(out, whistle, 0.0, 0.7)
    t0 = 0.58
    bang_n = dsp.biquad(dsp.noise(dur - t0, r), "lp", 2000.0, 0.7)
    bang_n = dsp.multiply(bang_n, dsp.decay_env(dur - t0, 0.06, attack=0.001))
    boom = thud(dur - t0, 110.0, 45.0, 0.18, sweep_tau=0.04)
    dsp.mix_into(out, bang_n, t0, 0.9)
    dsp.mix_into(out, boom, t0, 1.0)
    t = t0 + 0.08
    while t < dur - 0.05:
        life = (t - t0) / (dur - t0)
        c = dsp.resonator(0.01, r.uniform(2500.0, 7000.0), 0.0015, r.uniform(0.3, 1.0))
        dsp.mix_into(out, dsp.fade(c, 0.0002, 0.002), t, 0.55 * (1.0 - life))
        t += r.uniform(0.006, 0.025 + 0.05 * life)
    return finish(out, 0.005, 0.1)


def brass_note(freq, seconds, amp=1.0, vibrato=0.0):
    """Bright soft-brass tone whose upper harmonics bloom in the attack."""
    n = n_samples(seconds)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / SR
        f = freq * (1.0 + vibrato * math.sin(TWO_PI * 5.5 * t) * min(1.0, t / 0.3))
        bright = min(1.0, t / 0.05)
        s = 0.0
        for k in range(1, 9):
            if f * k > 9000.0:
                break
            s += math.sin(ph * k) * (1.0 / k) * (bright ** (k - 1) if k > 1 else 1.0)
        out[i] = s * amp
        ph += TWO_PI * f / SR
    return out


def cheer():
    """A short rising ta-da fanfare."""
    dur = 1.55
    out = dsp.silence(dur)
    steps = [(0.0, 67), (0.11, 72), (0.22, 76)]       # G4 C5 E5
    for t, m in steps:
        note = brass_note(midi_hz(m), 0.14, 0.8)
        note = dsp.multiply(note, dsp.env_points([(0.0, 0.0), (0.01, 1.0), (0.1, 0.7), (0.14, 0.0)], 0.14))
        dsp.mix_into(out, note, t)
    t = 0.34
    held = dur - t
    for m, a in ((72, 0.5), (76, 0.45), (79, 0.55), (84, 0.6)):      # C major, C6 on top
        note = brass_note(midi_hz(m), held, a, vibrato=0.004)
        env = dsp.env_points([(0.0, 0.0), (0.015, 1.0), (0.2, 0.75), (held - 0.35, 0.6), (held, 0.0)], held)
        dsp.mix_into(out, dsp.multiply(note, env), t)
    # a glockenspiel glint on top of the chord
    for k, m in enumerate((91, 96, 100)):
        dsp.mix_into(out, bell_note(midi_hz(m), 0.8, 0.25, 0.5), t + 0.04 * k)
    out = dsp.biquad(out, "lp", 6000.0, 0.7)
    return finish(out, 0.002, 0.15)


def grow():
    """Magic harp run rising up while a tree grows."""
    dur = 1.55
    r = dsp.rng(43)
    out = dsp.silence(dur)
    notes = [60 + 12 * (i // 5) + PENTA[i % 5] for i in range(17)]   # C4 .. E7
    run = 1.15
    for k, m in enumerate(notes):
        t = run * (k / len(notes)) ** 0.9
        p = dsp.pluck(midi_hz(m), dur - t, r, decay=0.999, brightness=0.45, amp=0.9)
        dsp.mix_into(out, dsp.fade(p, 0.001, 0.01), t, 0.8 - 0.02 * k)
    # a soft shimmering glide underneath
    gl = dsp.sweep_sine(dur, lambda t: 260.0 * (8.0 ** min(1.0, t / 1.3)))
    trem = [0.6 + 0.4 * math.sin(TWO_PI * 14.0 * i / SR) for i in range(len(gl))]
    env = dsp.env_points([(0.0, 0.0), (0.3, 0.25), (1.2, 0.25), (dur, 0.0)], dur)
    out = [a + b * c * e for a, b, c, e in zip(out, gl, trem, env)]
    dsp.mix_into(out, bell_note(midi_hz(96), 0.4, 0.14, 0.6), 1.15)
    return finish(out, 0.003, 0.12)


def gear():
    """Gears turning: a soft even tick, loops (1 s)."""
    length = 1.0
    n = n_samples(length)
    r = dsp.rng(44)
    out = [0.0] * n
    for k in range(8):
        accent = 1.0 if k % 4 == 0 else 0.6
        c = tick(0.05, 1500.0 if k % 2 == 0 else 1750.0, 0.006, r, noise_amt=0.5, bp=2500.0)
        body = dsp.resonator(0.05, 420.0, 0.01, 0.4)
        c = dsp.fade([a + b for a, b in zip(c, body)], 0.0005, 0.008)
        dsp.mix_into(out, c, k * n // 8, accent, wrap=True)
    whirr = dsp.biquad(dsp.noise(length + 0.2, r), "bp", 700.0, 2.0)
    whirr = dsp.loop_crossfade(whirr, length)
    out = [a + 0.12 * b for a, b in zip(out, whirr)]
    return finish_loop(periodic_dc_block(out), -3.0, drive=2.0)


SOUNDS = [touch, click, whoosh, sparkle,
          shovel, seed, water, pour, truck, horn, door, conveyor, valve, fill,
          machine, stamp, cap, dryer, steam, drop, trash, pop, firework, cheer,
          grow, gear]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: effects.py OUTDIR")
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for fn in SOUNDS:
        dsp.write_wav(os.path.join(outdir, fn.__name__ + ".wav"), fn())
        print(fn.__name__)


if __name__ == "__main__":
    main()

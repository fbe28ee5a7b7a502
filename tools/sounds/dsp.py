"""Tiny sound toolkit for the olive oil game's sound scripts.

Everything works on plain Python lists of floats (mono, 44.1 kHz, range
-1..1) so the scripts need nothing beyond the standard library. Randomness
always comes from a seeded random.Random, so every run writes the same
samples.
"""

import math
import random
import struct
import wave

SR = 44100
TWO_PI = 2.0 * math.pi


def n_samples(seconds):
    return int(round(seconds * SR))


def silence(seconds):
    return [0.0] * n_samples(seconds)


def rng(seed):
    return random.Random(seed)


# ---------------------------------------------------------------- mixing

def mix_into(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst starting at `at` seconds.

    With wrap=True anything past the end of dst continues at its start,
    which is how loop files keep ringing notes seamless across the seam.
    """
    start = n_samples(at) if isinstance(at, float) else at
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(start + i) % n] += v * gain
    else:
        end = min(n, start + len(src))
        for i in range(max(0, start), end):
            dst[i] += src[i - start] * gain
    return dst


def scale(x, gain):
    return [v * gain for v in x]


def multiply(x, env):
    return [a * b for a, b in zip(x, env)]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalize(x, peak_db=-1.0):
    p = peak(x)
    if p == 0.0:
        return x
    g = (10.0 ** (peak_db / 20.0)) / p
    return [v * g for v in x]


def db(value):
    return 10.0 ** (value / 20.0)


def soft_clip(x, drive=1.0):
    t = math.tanh(drive)
    return [math.tanh(v * drive) / t for v in x]


# ---------------------------------------------------------------- envelopes

def fade(x, fade_in=0.005, fade_out=0.01):
    """Raised-cosine fades so a sound starts and ends at exactly zero."""
    x = list(x)
    n = len(x)
    fi = min(n, max(1, n_samples(fade_in)))
    fo = min(n, max(1, n_samples(fade_out)))
    for i in range(fi):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return x


def env_points(points, seconds):
    """Piecewise linear envelope through (time, level) points."""
    n = n_samples(seconds)
    out = [0.0] * n
    pts = sorted(points)
    for i in range(n):
        t = i / SR
        if t <= pts[0][0]:
            out[i] = pts[0][1]
            continue
        if t >= pts[-1][0]:
            out[i] = pts[-1][1]
            continue
        for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
            if t0 <= t <= t1:
                out[i] = v0 + (v1 - v0) * ((t - t0) / (t1 - t0) if t1 > t0 else 1.0)
                break
    return out


def decay_env(seconds, tau, attack=0.002):
    n = n_samples(seconds)
    a = max(1, n_samples(attack))
    out = []
    for i in range(n):
        t = i / SR
        e = math.exp(-t / tau)
        if i < a:
            e *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        out.append(e)
    return out


# ---------------------------------------------------------------- sources

def noise(seconds, r):
    return [r.uniform(-1.0, 1.0) for _ in range(n_samples(seconds))]


def sweep_sine(seconds, freq, phase=0.0, partials=((1, 1.0),)):
    """Sine (or sum of harmonics) whose frequency follows freq(t) in Hz."""
    n = n_samples(seconds)
    out = [0.0] * n
    ph = phase
    fn = freq if callable(freq) else (lambda t, f=freq: f)
    for i in range(n):
        f = fn(i / SR)
        s = 0.0
        for k, a in partials:
            if f * k < SR * 0.45:
                s += a * math.sin(ph * k)
        out[i] = s
        ph += TWO_PI * f / SR
    return out


def resonator(seconds, freq, tau, amp=1.0, phase=0.0):
    """Exponentially decaying sine, computed by recursion (fast)."""
    n = n_samples(seconds)
    if freq >= SR * 0.48:
        return [0.0] * n
    w = TWO_PI * freq / SR
    r = math.exp(-1.0 / (tau * SR))
    c = 2.0 * r * math.cos(w)
    rr = r * r
    y1 = amp * math.sin(phase - w) / r
    y2 = amp * math.sin(phase - 2 * w) / rr
    out = [0.0] * n
    for i in range(n):
        y = c * y1 - rr * y2
        out[i] = y
        y2 = y1
        y1 = y
    return out


def modal(seconds, modes, attack=0.001):
    """Sum of decaying modes [(freq, tau, amp), ...] with a tiny attack."""
    n = n_samples(seconds)
    out = [0.0] * n
    for f, tau, a in modes:
        m = resonator(seconds, f, tau, a)
        for i in range(n):
            out[i] += m[i]
    att = max(1, n_samples(attack))
    for i in range(min(att, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / att)
    return out


def pluck(freq, seconds, r, decay=0.996, brightness=0.5, amp=1.0):
    """Karplus-Strong string with allpass fine tuning.

    brightness 0..1 sets how much the initial noise burst is smoothed.
    """
    n = n_samples(seconds)
    period = SR / freq - 0.5          # the averaging filter adds half a sample
    d = int(period - 0.1)
    frac = period - d
    c = (1.0 - frac) / (1.0 + frac)
    # excitation: one period of smoothed noise
    burst = [r.uniform(-1.0, 1.0) for _ in range(d + 1)]
    k = 1.0 - 0.85 * (1.0 - brightness)
    s = 0.0
    for i in range(len(burst)):
        s += k * (burst[i] - s)
        burst[i] = s
    mean = sum(burst) / len(burst)
    burst = [(b - mean) * amp for b in burst]
    y = [0.0] * (n + d + 2)
    ap_x1 = 0.0
    ap_y1 = 0.0
    for i in range(n):
        j = i + d + 1
        fb = decay * 0.5 * (y[j - d] + y[j - d - 1])
        ap = c * fb + ap_x1 - c * ap_y1
        ap_x1 = fb
        ap_y1 = ap
        y[j] = ap + (burst[i] if i < len(burst) else 0.0)
    return y[d + 1:]


# ---------------------------------------------------------------- filters

def onepole_lp(x, cutoff):
    a = 1.0 - math.exp(-TWO_PI * cutoff / SR)
    out = []
    s = 0.0
    for v in x:
        s += a * (v - s)
        out.append(s)
    return out


def onepole_hp(x, cutoff):
    lp = onepole_lp(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def _biquad_coeffs(kind, f, q):
    f = min(max(f, 10.0), SR * 0.45)
    w = TWO_PI * f / SR
    cw = math.cos(w)
    alpha = math.sin(w) / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bp":                       # constant 0 dB peak gain
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return (b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0)


def biquad(x, kind, freq, q=0.707, block=16):
    """RBJ biquad; freq may be a number or a function of time in seconds."""
    fn = freq if callable(freq) else None
    b0, b1, b2, a1, a2 = _biquad_coeffs(kind, freq if fn is None else fn(0.0), q)
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        if fn is not None and i % block == 0:
            b0, b1, b2, a1, a2 = _biquad_coeffs(kind, fn(i / SR), q)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


def dc_block(x, cutoff=20.0):
    return onepole_hp(x, cutoff)


# ---------------------------------------------------------------- loops

def loop_crossfade(x, length):
    """Turns x (longer than `length` seconds) into a seamless loop.

    The part after the loop end is faded into the loop start with an
    equal-power curve, so sample N-1 is followed naturally by sample 0.
    """
    n = n_samples(length) if isinstance(length, float) else length
    xf = len(x) - n
    assert xf > 0, "need some extra material past the loop end"
    out = x[:n]
    for i in range(xf):
        t = i / xf
        g_in = math.sin(0.5 * math.pi * t)
        g_out = math.cos(0.5 * math.pi * t)
        out[i] = x[i] * g_in + x[n + i] * g_out
    return out


# ---------------------------------------------------------------- output

def write_wav(path, x):
    frames = bytearray()
    for v in x:
        v = max(-1.0, min(1.0, v))
        frames += struct.pack("<h", int(round(v * 32767.0)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))

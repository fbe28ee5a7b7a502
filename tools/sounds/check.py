#!/usr/bin/env python3
"""Checks the generated sounds: length, level, clipping, clean ends, loop seams.

Usage: check.py FILE.ogg...            (decodes with sox; exits 1 if something is off)
       check.py --voices FILE.ogg...   the spoken lines: length, level, silences at the ends

Files named in LOOPS must run seamlessly from their last sample into their
first; every other sound must start and end at (near) silence.
"""

import math
import os
import struct
import subprocess
import sys

LOOPS = {"music", "water", "pour", "truck", "conveyor", "machine", "dryer", "gear"}
SR = 44100


def decode(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16",
                          "-c", "1", "-r", str(SR), "-"],
                         check=True, capture_output=True).stdout
    n = len(raw) // 2
    return [v / 32768.0 for v in struct.unpack("<%dh" % n, raw)]


def dbfs(v):
    return 20.0 * math.log10(v) if v > 0 else -999.0


# What a spoken line must measure: short, evenly loud, no dead air at either end.
VOICE_SECS = (0.3, 2.5)
VOICE_PEAK_DB = (-1.6, -0.5)
VOICE_SPEECH_SPREAD_DB = 1.5   # speech level (pauses left out) from the median line
VOICE_LEAD_SECS = 0.08         # before the first sound above -40 dB
VOICE_TAIL_SECS = 0.20         # after the last one


def speech_level(x, window=SR // 50):
    """RMS in dB of the 20 ms windows that speak (within 30 dB of the loudest), pauses left out."""
    frames = [x[i:i + window] for i in range(0, len(x) - window + 1, window)] or [x]
    powers = [sum(v * v for v in f) / len(f) for f in frames]
    loudest = max(powers)
    active = [p for p in powers if p > loudest * 1e-3]
    return dbfs(math.sqrt(sum(active) / len(active)))


def silences(x, floor=0.01):
    loud = [i for i, v in enumerate(x) if abs(v) > floor]
    if not loud:
        return len(x) / SR, len(x) / SR
    return loud[0] / SR, (len(x) - 1 - loud[-1]) / SR


def check_voices(paths):
    bad = []
    rows = []
    for path in paths:
        x = decode(path)
        pk = dbfs(max(abs(v) for v in x))
        rms = dbfs(math.sqrt(sum(v * v for v in x) / len(x)))
        lead, tail = silences(x)
        rows.append((path, len(x) / SR, pk, rms, speech_level(x), lead, tail,
                     sum(1 for v in x if abs(v) >= 32767 / 32768.0)))
    median = sorted(r[4] for r in rows)[len(rows) // 2]
    print("%-28s %6s %8s %8s %9s %6s %6s" % ("voice line", "secs", "peak dB", "rms dB", "speech dB", "lead", "tail"))
    for path, secs, pk, rms, speech, lead, tail, clipped in rows:
        name = os.path.relpath(path, os.path.dirname(os.path.dirname(path))) if "/say/" in path \
            else os.path.basename(path)
        print("%-28s %6.3f %8.2f %8.2f %9.2f %6.3f %6.3f" % (name, secs, pk, rms, speech, lead, tail))
        if not VOICE_SECS[0] <= secs <= VOICE_SECS[1]:
            bad.append("%s: %.2f s long" % (name, secs))
        if not VOICE_PEAK_DB[0] <= pk <= VOICE_PEAK_DB[1]:
            bad.append("%s: peak %.2f dB" % (name, pk))
        if abs(speech - median) > VOICE_SPEECH_SPREAD_DB:
            bad.append("%s: speech level %.2f dB, median %.2f dB" % (name, speech, median))
        if lead > VOICE_LEAD_SECS or tail > VOICE_TAIL_SECS:
            bad.append("%s: %.3f s silent before, %.3f s after" % (name, lead, tail))
        if clipped:
            bad.append("%s: %d clipped samples" % (name, clipped))
    print("%d voice lines, median speech level %.2f dB" % (len(rows), median))
    for b in bad:
        print("PROBLEM", b)
    return 1 if bad else 0


def main():
    if sys.argv[1:2] == ["--voices"]:
        return check_voices(sys.argv[2:])
    bad = []
    total = 0
    print("%-10s %7s %8s %8s  %s" % ("sound", "secs", "peak dB", "rms dB", "ends"))
    for path in sys.argv[1:]:
        name = os.path.splitext(os.path.basename(path))[0]
        x = decode(path)
        total += os.path.getsize(path)
        pk = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        clipped = sum(1 for v in x if abs(v) >= 32767 / 32768.0)
        if name in LOOPS:
            steps = sorted(abs(b - a) for a, b in zip(x, x[1:]))
            p99 = steps[int(0.99 * (len(steps) - 1))]
            seam = abs(x[0] - x[-1])
            ends = "loop seam %.4f (99%% of steps <= %.4f)" % (seam, p99)
            if seam > p99:
                bad.append("%s: loop seam jumps" % name)
        else:
            edge = max(abs(x[0]), abs(x[-1]))
            ends = "edges %.4f" % edge
            if edge > 0.01:
                bad.append("%s: starts or ends with a click" % name)
        print("%-10s %7.3f %8.2f %8.2f  %s" % (name, len(x) / SR, dbfs(pk), dbfs(rms), ends))
        if clipped:
            bad.append("%s: %d clipped samples" % (name, clipped))
        if pk < 0.1:
            bad.append("%s: too quiet" % name)
    print("total %.1f kB in %d files" % (total / 1024.0, len(sys.argv) - 1))
    for b in bad:
        print("PROBLEM", b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

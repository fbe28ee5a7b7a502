#!/usr/bin/env python3
"""Checks the generated sounds: length, level, clipping, clean ends, loop seams.

Usage: check.py FILE.ogg...   (decodes with sox; exits 1 if something is off)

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


def main():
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

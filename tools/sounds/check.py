#!/usr/bin/env python3
"""Checks the generated sounds: length, level, clipping, clean ends, loop seams.

Usage: check.py FILE.ogg...            (decodes with sox; exits 1 if something is off)
       check.py --voices [--raw DIR] [FILE.ogg...]   (no files: every line of lines.txt)
                                       the spoken lines: length, level, pace, silences at the
                                       ends, and whether a speech recogniser understands them
       check.py --speech-level FILE    prints the file's speech level in dB
       check.py --pace FILE TEXT       prints how many syllables a second FILE speaks TEXT

Files named in LOOPS must run seamlessly from their last sample into their
first; every other sound must start and end at (near) silence.
"""

import math
import os
import struct
import subprocess
import sys

import listen

LOOPS = {"music", "water", "pour", "truck", "conveyor", "machine", "dryer", "gear"}
SR = 44100


def decode(path):
    raw = subprocess.run(["sox", "-D", path, "-t", "raw", "-e", "signed", "-b", "16",
                          "-c", "1", "-r", str(SR), "-"],
                         check=True, capture_output=True).stdout
    n = len(raw) // 2
    return [v / 32768.0 for v in struct.unpack("<%dh" % n, raw)]


def dbfs(v):
    return 20.0 * math.log10(v) if v > 0 else -999.0


# What a spoken line must measure: short, evenly loud, no dead air at either end.
VOICE_SECS = (0.3, 4.0)
VOICE_PEAK_DB = (-6.0, -0.5)
VOICE_SPEECH_SPREAD_DB = 2.0   # speech level (pauses left out), loudest line to softest
VOICE_PACE = (2.2, 3.8)        # syllables a second while the line speaks, each line
VOICE_MEAN_PACE = (2.7, 3.3)   # and over all of them: about three, for a three-year-old
VOICE_LEAD_SECS = 0.08         # before the first sound above -40 dB
VOICE_TAIL_SECS = 0.20         # after the last one


def speech_level(x, window=SR // 50):
    """RMS in dB of the 20 ms windows that speak (within 30 dB of the loudest), pauses left out."""
    frames = [x[i:i + window] for i in range(0, len(x) - window + 1, window)] or [x]
    powers = [sum(v * v for v in f) / len(f) for f in frames]
    loudest = max(powers)
    active = [p for p in powers if p > loudest * 1e-3]
    return dbfs(math.sqrt(sum(active) / len(active)))


def pace(x, text):
    """Syllables a second from the first sound to the last (the pronunciations of the
    recogniser's dictionary); 0 when a word has none."""
    prons = listen.pronunciations(set(listen.words(text)))
    if any(w not in prons for w in listen.words(text)):
        return 0.0
    lead, tail = silences(x)
    return listen.syllables(text, prons) / max(len(x) / SR - lead - tail, 0.01)


def silences(x, floor=0.01):
    loud = [i for i, v in enumerate(x) if abs(v) > floor]
    if not loud:
        return len(x) / SR, len(x) / SR
    return loud[0] / SR, (len(x) - 1 - loud[-1]) / SR


HERE = os.path.dirname(os.path.abspath(__file__))
RAW_HEARD = os.path.join(HERE, "raw-voice.txt")


def read_lines():
    """lines.txt as {FILE: TEXT}."""
    lines = {}
    with open(os.path.join(HERE, "lines.txt"), encoding="utf-8") as f:
        for entry in f:
            entry = entry.strip()
            if entry and not entry.startswith("#"):
                file, _, text = entry.partition(": ")
                lines[file] = text
    return lines


def line_name(path):
    """The line's FILE in lines.txt: say/NAME.ogg for a step's line, NAME.ogg for the others."""
    base = os.path.basename(path)
    return "say/" + base if os.path.basename(os.path.dirname(path)) == "say" else base


def raw_name(name):
    """The raw voice's file for a line, as voices.sh keeps it."""
    return name.replace("/", "_")[:-len(".ogg")] + ".wav"


def read_raw_heard():
    heard = {}
    with open(RAW_HEARD, encoding="utf-8") as f:
        for entry in f:
            if entry.strip() and not entry.startswith("#"):
                name, _, rest = entry.strip().partition(": ")
                heard[name] = listen.words(rest)
    return heard


def write_raw_heard(heard):
    with open(RAW_HEARD, "w", encoding="utf-8") as f:
        f.write("# What the recogniser hears in each line's raw voice, festival's own before\n"
                "# finishing, decoded freely (written by voices.sh, read by check.py --voices).\n")
        for name in sorted(heard):
            f.write("%s: %s\n" % (name, " ".join(heard[name])))


def check_understood(names, paths, texts, raw_dir):
    """Every line must be taken for itself among all the game's lines, and free decoding must
    find as many of the words as in the raw voice."""
    if listen.missing():
        return ["no speech recogniser: missing " + listen.missing()]
    bad = []
    chosen = listen.recognise(paths, list(texts.values()))
    heard = listen.recognise(paths)
    if raw_dir:
        raw = listen.recognise([os.path.join(raw_dir, raw_name(n)) for n in names])
        write_raw_heard(dict(zip(names, raw)))
    raw_heard = read_raw_heard()
    found = raw_found = words = 0
    print("%-28s %-26s %s" % ("voice line", "among the lines", "heard freely"))
    for name, pick, free in zip(names, chosen, heard):
        said = listen.words(texts[name])
        if name not in raw_heard:
            bad.append("%s: not in %s (run voices.sh)" % (name, os.path.basename(RAW_HEARD)))
            continue
        found += listen.found_words(said, free)
        raw_found += listen.found_words(said, raw_heard[name])
        words += len(said)
        print("%-28s %-26s %s" % (name, " ".join(pick) if pick != said else "itself", " ".join(free)))
        if pick != said:
            bad.append("%s: taken for \"%s\"" % (name, " ".join(pick)))
    print("recognised as itself: %d of %d lines; words found freely: %d of %d (raw voice %d)"
          % (sum(1 for n, p in zip(names, chosen) if p == listen.words(texts[n])), len(names),
             found, words, raw_found))
    if found < raw_found:
        bad.append("free decoding finds %d words, the raw voice %d" % (found, raw_found))
    return bad


def check_voices(paths, raw_dir=None):
    texts = read_lines()
    names = [line_name(p) for p in paths]
    unknown = [n for n in names if n not in texts]
    if unknown:
        print("PROBLEM not in lines.txt:", " ".join(unknown))
        return 1
    bad = []
    rows = []
    for path, name in zip(paths, names):
        x = decode(path)
        pk = dbfs(max(abs(v) for v in x))
        lead, tail = silences(x)
        secs = len(x) / SR
        speed = pace(x, texts[name])
        if not speed:
            bad.append("%s: a word the dictionary cannot say" % name)
        rows.append((name, secs, pk, speech_level(x), speed, lead, tail,
                     sum(1 for v in x if abs(v) >= 32767 / 32768.0)))
    levels = [r[3] for r in rows]
    print("%-28s %6s %8s %9s %9s %6s %6s" % ("voice line", "secs", "peak dB", "speech dB", "syll/s", "lead", "tail"))
    for name, secs, pk, speech, speed, lead, tail, clipped in rows:
        print("%-28s %6.3f %8.2f %9.2f %9.2f %6.3f %6.3f" % (name, secs, pk, speech, speed, lead, tail))
        if not VOICE_SECS[0] <= secs <= VOICE_SECS[1]:
            bad.append("%s: %.2f s long" % (name, secs))
        if not VOICE_PEAK_DB[0] <= pk <= VOICE_PEAK_DB[1]:
            bad.append("%s: peak %.2f dB" % (name, pk))
        if speed and not VOICE_PACE[0] <= speed <= VOICE_PACE[1]:
            bad.append("%s: %.2f syllables a second" % (name, speed))
        if lead > VOICE_LEAD_SECS or tail > VOICE_TAIL_SECS:
            bad.append("%s: %.3f s silent before, %.3f s after" % (name, lead, tail))
        if clipped:
            bad.append("%s: %d clipped samples" % (name, clipped))
    mean_pace = sum(r[4] for r in rows) / len(rows)
    print("%d voice lines, speech level %.2f to %.2f dB, %.2f syllables a second on average"
          % (len(rows), min(levels), max(levels), mean_pace))
    if max(levels) - min(levels) > VOICE_SPEECH_SPREAD_DB:
        bad.append("speech levels spread %.2f dB" % (max(levels) - min(levels)))
    if not VOICE_MEAN_PACE[0] <= mean_pace <= VOICE_MEAN_PACE[1]:
        bad.append("%.2f syllables a second on average" % mean_pace)
    bad += check_understood(names, paths, texts, raw_dir)
    for b in bad:
        print("PROBLEM", b)
    return 1 if bad else 0


def main():
    if sys.argv[1:2] == ["--pace"]:
        print("%.3f" % pace(decode(sys.argv[2]), sys.argv[3]))
        return 0
    if sys.argv[1:2] == ["--speech-level"]:
        print("%.2f" % speech_level(decode(sys.argv[2])))
        return 0
    if sys.argv[1:2] == ["--voices"]:
        if sys.argv[2:3] == ["--raw"]:
            return check_voices(sys.argv[4:], sys.argv[3])
        # No files: every line of lines.txt, as shipped in scenes/sounds.
        sounds = os.path.join(HERE, "..", "..", "scenes", "sounds")
        return check_voices(sys.argv[2:] or [os.path.join(sounds, f) for f in read_lines()])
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

#!/usr/bin/env python3
"""Per-scene frame figures from an OLIVE_FRAME_LOG file: work and main-thread CPU a frame
(median, 99th percentile, worst, held frames included), how long each scene start held the
last picture, and how many intervals between pictures fall within 16.7 +/- 2 ms."""
import collections
import sys


def pct(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]


def main(path):
    rows = collections.OrderedDict()
    holds = collections.OrderedDict()  # scene -> frames held at its starts
    intervals = []
    for line in open(path):
        fields = line.split()
        if len(fields) < 4:
            continue  # a line cut short by the end of the run
        scene, work, cpu, interval = fields[:4]
        rows.setdefault(scene, []).append((float(work), float(cpu)))
        if len(fields) > 4:
            holds[scene] = holds.get(scene, 0) + 1
        elif float(interval) > 0:
            intervals.append(float(interval))
    for scene, v in rows.items():
        cpu = [x[1] for x in v]
        work = [x[0] for x in v]
        held = holds.get(scene, 0)
        print(f"  {scene:14s} frames {len(v):5d}  CPU ms p50 {pct(cpu, .5):5.1f} p99 {pct(cpu, .99):5.1f} worst {max(cpu):6.1f}"
              f"  wall ms p99 {pct(work, .99):5.1f} worst {max(work):6.1f}  held at its starts {held} frames")
    if intervals:
        ok = sum(1 for x in intervals if abs(x - 1000 / 60) <= 2) / len(intervals)
        print(f"  intervals: {len(intervals)}, {ok * 100:.1f}% within 16.7 +/- 2 ms (p1 {pct(intervals, .01):.1f},"
              f" median {pct(intervals, .5):.1f}, p99 {pct(intervals, .99):.1f} ms)")


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Measures the silence at both ends of each speech clip: how long before the
first sample and after the last one within 40 dB of the clip's peak, and the
level of what lies between. The speechmaker plays the clips back to back, so
one clip's silence after plus the next one's before is the pause heard
between two lines.

Run: python3 measure_gaps.py [folder]   (default: speech/ beside this script)

Python 3 standard library only.
"""

import array
import math
import os
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
BELOW_PEAK_DB = 40.0


def gaps(path):
    """(silence before, silence after, length) in seconds, and the peak and
    the RMS of the sounding part in dBFS."""
    with wave.open(path) as w:
        rate = w.getframerate()
        x = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        x.byteswap()
    peak = max(abs(v) for v in x)
    threshold = peak * 10 ** (-BELOW_PEAK_DB / 20)
    first = next(i for i, v in enumerate(x) if abs(v) > threshold)
    last = len(x) - next(i for i, v in enumerate(reversed(x)) if abs(v) > threshold)
    sounding = x[first:last]
    rms = math.sqrt(sum(v * v for v in sounding) / len(sounding))
    return (first / rate, (len(x) - last) / rate, len(x) / rate,
            20 * math.log10(peak / 32768), 20 * math.log10(rms / 32768))


def main(argv):
    folder = argv[0] if argv else os.path.join(HERE, "speech")
    names = sorted((n for n in os.listdir(folder) if n.endswith(".pbx")),
                   key=lambda n: int(n.split(".")[0]))
    rows = [(n,) + gaps(os.path.join(folder, n)) for n in names]
    print("clip     before  after  length   peak dBFS  RMS dBFS (sounding)")
    for name, before, after, length, peak, rms in rows:
        print(f"{name:8s} {before:6.3f} {after:6.3f} {length:7.2f} {peak:10.2f} {rms:9.2f}")
    column = list(zip(*rows))
    print(f"{len(rows)} clips: before {min(column[1]):.3f}-{max(column[1]):.3f} s, "
          f"after {min(column[2]):.3f}-{max(column[2]):.3f} s, "
          f"peak {min(column[4]):.2f}..{max(column[4]):.2f} dBFS, "
          f"sounding RMS {min(column[5]):.2f}..{max(column[5]):.2f} dBFS")


if __name__ == "__main__":
    main(sys.argv[1:])

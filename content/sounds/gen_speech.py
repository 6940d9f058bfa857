#!/usr/bin/env python3
"""Makes the speech clips speech/N.pbx (16-bit PCM wave, mono, 16000 Hz)
from the table speech.txt in this folder.

Pimbo is spoken by espeak-ng, always in the same voice, then put into a hall
with sox's reverb; the clips that close on an ovation get applause made here
from shaped noise, and some get shouts from the floor. Each clip ends on the
pause he leaves before his next line, longer after applause. Every clip has
its own fixed seed, so two runs give the same files byte for byte.

Run: python3 gen_speech.py          (all clips)
     python3 gen_speech.py 7 73     (just those)
"""

import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

from generate import PEAK, RATE, Biquad, fade, lowpass, mix_into, noise, speak

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "speech.txt")
OUT_DIR = os.path.join(HERE, "speech")

# Everything is made at the effects' 22050 Hz and written at 16000 Hz: above
# 8 kHz this voice has nothing but the hiss of its s and f sounds, well below
# the rest, and dropping it saves over a quarter of the size (see README.md).
OUT_RATE = 16000

# One speaker throughout: British received pronunciation on the Klatt
# synthesiser (the "edward2" variant came out clearest of the British voices),
# a touch below espeak's default pitch of 50 for gravitas.
VOICE = "en-gb-x-rp+edward2"
PITCH = 40
SPEED = 170
AMPLITUDE = 80  # espeak's own 16-bit output stays well clear of clipping
# A gentle compander (about 2:1 above -25 dB) so that a clip with one loud
# vowel is not levelled quieter than the rest when its peak goes to -1 dBFS.
EVEN = ["compand", "0.005,0.15", "6:-70,-70,-25,-25,0,-12", "0", "-90", "0.005"]

# A hall that you hear without losing the words: a large room, but a short,
# damped and quiet tail (a wetter one ran the words together).
HALL = ["reverb", "25", "60", "75", "0", "15", "-8"]
TAIL = 0.35  # seconds of room left to ring after the last sound, at most
# espeak pauses for half a second at every full stop; on a platform that is
# dead air, so longer pauses are cut down to this
PAUSE = 0.25
# The breath an orator takes after each line before the next, in seconds: the
# speechmaker plays clip after clip, so without it the lines run together.
# After an ovation he waits longer, for the hall to settle. Each clip draws its
# own from a seed of its own, apart from the one its sound is made with.
AFTER_WORDS = (0.35, 0.6)
AFTER_APPLAUSE = (0.8, 1.1)

# Which clips each phase of the speech draws from (the speechmaker's tables).
PHASES = {
    1: [7, 61, 60, 6, 59, 58, 56, 55, 53, 49, 48, 42, 43, 41, 36, 34, 32, 31, 29, 27, 23, 2,
        17, 1, 11, 72],
    2: [9, 8, 70, 65, 57, 56, 54, 52, 5, 45, 46, 44, 4, 30, 30, 18, 16, 15],
    3: [9, 74, 7, 68, 67, 66, 64, 62, 61, 58, 52, 49, 47, 42, 43, 40, 12, 41, 39, 35, 37, 33,
        28, 28, 1, 11, 32, 3, 27, 31, 2, 22, 23],
    4: [73, 71, 70, 69, 68, 63, 50, 48, 38, 25, 26, 19],
}


# ---------------------------------------------------------------- the table

class Clip:
    def __init__(self, number, phases, words, speed=SPEED, applause=0.0, cheer=False):
        self.number = number
        self.phases = phases
        self.words = words
        self.speed = speed
        self.applause = applause
        self.cheer = cheer


def read_table(path):
    """Lines 'N<TAB>phases<TAB>words[<TAB>options]'; '#' starts a comment line."""
    clips = {}
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (3, 4):
                raise ValueError(f"{path}:{lineno}: expected 3 or 4 tab-separated fields")
            number = int(fields[0])
            phases = sorted(int(p) for p in fields[1].split(","))
            clip = Clip(number, phases, fields[2])
            for option in (fields[3].split() if len(fields) == 4 else []):
                key, _, value = option.partition("=")
                if key == "speed":
                    clip.speed = int(value)
                elif key == "applause":
                    clip.applause = float(value)
                elif key == "cheer":
                    clip.cheer = True
                else:
                    raise ValueError(f"{path}:{lineno}: unknown option {option}")
            if number in clips:
                raise ValueError(f"{path}:{lineno}: clip {number} listed twice")
            clips[number] = clip
    return clips


def check_table(clips):
    """Every clip a phase can draw has a line, with the right phases, and no other."""
    wanted = {}
    for phase, numbers in PHASES.items():
        for n in numbers:
            wanted.setdefault(n, set()).add(phase)
    problems = []
    for n in sorted(set(wanted) | set(clips)):
        if n not in clips:
            problems.append(f"clip {n} has no line")
        elif n not in wanted:
            problems.append(f"clip {n} is drawn by no phase")
        elif set(clips[n].phases) != wanted[n]:
            problems.append(f"clip {n} is drawn in phases {sorted(wanted[n])}, "
                            f"not {clips[n].phases}")
    if problems:
        raise ValueError("speech.txt: " + "; ".join(problems))


# ---------------------------------------------------------------- sound

def to_floats(raw):
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder == "big":
        samples.byteswap()
    return list(samples)


def from_floats(x):
    samples = array.array("f", x)
    if sys.byteorder == "big":
        samples.byteswap()
    return samples.tobytes()


def raw(rate):
    return ["-t", "raw", "-e", "floating-point", "-b", "32", "-r", str(rate), "-c", "1"]


RAW = raw(RATE)


def sox_floats(x, effects, out_rate=RATE):
    """Runs float samples through sox effects (no dither: the output is float)."""
    return to_floats(subprocess.run(["sox"] + RAW + ["-"] + raw(out_rate) + ["-"] + effects,
                                    input=from_floats(x), check=True,
                                    capture_output=True).stdout)


def pimbo(clip, tmp):
    """The words, dry: espeak-ng in Pimbo's voice, the silence at both ends cut."""
    spoken = os.path.join(tmp, "pimbo.wav")
    text = clip.words.replace("`", "'")
    subprocess.run(["espeak-ng", "-v", VOICE, "-p", str(PITCH), "-s", str(clip.speed),
                    "-a", str(AMPLITUDE), "-w", spoken, text], check=True)
    x = to_floats(subprocess.run(["sox", spoken] + RAW + ["-", "highpass", "75"] + EVEN,
                                 check=True, capture_output=True).stdout)
    thr = 0.01 * max(abs(v) for v in x)
    first = next(i for i, v in enumerate(x) if abs(v) > thr)
    last = len(x) - next(i for i, v in enumerate(reversed(x)) if abs(v) > thr)
    first = max(0, first - int(0.01 * RATE))
    return fade(shorten_pauses(x[first:last], thr), 0.005, 0.02)


def shorten_pauses(x, thr):
    """Cuts every quiet stretch (10 ms blocks under thr) down to PAUSE seconds,
    keeping its two ends, where the words fade out and in; the seam is
    cross-faded over a few milliseconds so it cannot click."""
    block = RATE // 100
    quiet = [max(abs(v) for v in x[i:i + block]) < thr for i in range(0, len(x), block)]
    keep = int(PAUSE * RATE / block)
    out, i = [], 0
    while i < len(quiet):
        j = i
        while j < len(quiet) and quiet[j] == quiet[i]:
            j += 1
        if quiet[i] and j - i > keep:
            out += x[i * block:(i + keep // 2) * block]
            join(out, x[(j - (keep - keep // 2)) * block:j * block])
        else:
            out += x[i * block:j * block]
        i = j
    return out


def join(out, x, overlap=64):
    """Appends x to out, the first `overlap` samples cross-faded with out's last."""
    overlap = min(overlap, len(out), len(x))
    start = len(out) - overlap
    for k in range(overlap):
        w = (k + 1) / (overlap + 1)
        out[start + k] = out[start + k] * (1.0 - w) + x[k] * w
    out += x[overlap:]


def clap(rng):
    """One pair of hands: a crack of noise rung by the cupped palms."""
    n = int(0.045 * RATE)
    f = Biquad(rng.uniform(700.0, 2600.0), rng.uniform(1.2, 3.0))
    tau = rng.uniform(0.004, 0.011) * RATE
    out = []
    for i in range(n):
        out.append(f.step(rng.uniform(-1.0, 1.0)) * math.exp(-i / tau))
    return out


def applause(seconds, rng, clappers=36):
    """A hall applauding: each clapper starts within the first half second,
    claps at his own pace with a little wobble and stops somewhere in the last
    third, so the sound swells in and thins out."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for _ in range(clappers):
        t = rng.uniform(0.0, 0.5) ** 1.5
        stop = seconds * rng.uniform(0.6, 1.0)
        rate = rng.uniform(3.5, 6.5)
        loud = rng.uniform(0.4, 1.0)
        while t < stop:
            mix_into(out, clap(rng), t, loud * rng.uniform(0.7, 1.0))
            t += rng.uniform(0.85, 1.15) / rate
    out = out[:n]
    # the room's low rumble of shuffling and stamping under the clapping
    rumble = lowpass(noise(n, rng), 300)
    for i in range(n):
        out[i] += 0.8 * rumble[i] * min(1.0, i / (0.3 * RATE)) * max(0.0, 1.0 - i / n) ** 0.5
    return fade(out, 0.02, min(0.8, seconds / 3))


SHOUTS = [
    ("hooray!", "en-gb+m1", 170, 60),
    ("yeah!", "en-gb-scotland+m2", 150, 55),
    ("bravo!", "en-gb-x-rp+m5", 160, 65),
    ("more!", "en-gb-x-gbcwmd+m7", 140, 50),
    ("yes!", "en-gb+f3", 160, 70),
    ("hooray!", "en-gb-x-gbclan+m3", 180, 50),
]


def shouts(seconds, rng, tmp):
    """Cheers from the floor, each from another throat, spread over the hall."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for text, voice, speed, pitch in rng.sample(SHOUTS, 4):
        cents = rng.randint(-300, 200)
        v = speak(text, voice, speed, pitch, ["pitch", str(cents), "highpass", "150",
                                              "lowpass", "3500"], tmp)
        peak = max(abs(s) for s in v)
        at = rng.uniform(0.0, max(0.0, seconds * 0.6 - len(v) / RATE))
        # far-off voices: quieter, and duller than the speaker at the front
        mix_into(out, [s / peak for s in v], at, rng.uniform(0.25, 0.45))
    return out[:n]


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def make_clip(clip, tmp):
    rng = random.Random(19971 + clip.number)
    words = pimbo(clip, tmp)
    mix = list(words)
    if clip.applause:
        # the hall starts clapping as he lands the last word
        at = max(0.0, len(words) / RATE - 0.25)
        clapping = applause(clip.applause, rng)
        if clip.cheer:
            cheers = shouts(clip.applause, rng, tmp)
            g = 0.5 * rms(clapping) / max(1e-9, rms(cheers))
            clapping = [a + g * c for a, c in zip(clapping, cheers)]
        # applause a little below the speaker's level
        gain = 0.55 * rms(words) / max(1e-9, rms(clapping))
        mix_into(mix, clapping, at, gain)
    wet = sox_floats(mix, ["pad", "0", str(TAIL)] + HALL + ["rate", "-v", str(OUT_RATE)],
                     OUT_RATE)
    # let the room ring out only while it is still audible, then fade
    thr = 10 ** (-42 / 20) * max(abs(v) for v in wet)
    end = len(wet) - next(i for i, v in enumerate(reversed(wet)) if abs(v) > thr)
    wet = wet[:end]
    fo = min(len(wet), int(0.1 * OUT_RATE))
    for i in range(fo):
        wet[len(wet) - 1 - i] *= i / fo
    return wet + [0.0] * int(round(pause_after(clip) * OUT_RATE))


def pause_after(clip):
    """Seconds of silence at the end of the clip, before the speechmaker's next."""
    low, high = AFTER_APPLAUSE if clip.applause else AFTER_WORDS
    return round(random.Random(f"pause after {clip.number}").uniform(low, high), 2)


def write_clip(path, x):
    """Levels x to a peak of -1 dBFS and writes it as 16-bit mono wave."""
    g = PEAK / max(abs(v) for v in x)
    frames = array.array("h", (int(round(max(-1.0, min(1.0, v * g)) * 32767)) for v in x))
    if sys.byteorder == "big":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(OUT_RATE)
        w.writeframes(frames.tobytes())
    print(f"{os.path.basename(path)}: {len(x) / OUT_RATE:.2f} s")


def main(argv):
    clips = read_table(TABLE)
    check_table(clips)
    numbers = [int(a) for a in argv] or sorted(clips)
    os.makedirs(OUT_DIR, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n in numbers:
            write_clip(os.path.join(OUT_DIR, f"{n}.pbx"), make_clip(clips[n], tmp))


if __name__ == "__main__":
    main(sys.argv[1:])

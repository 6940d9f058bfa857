#!/usr/bin/env python3
"""Makes the pet's sound effects (*.pbx, 16-bit PCM wave) and its march
(things.mid, General MIDI) in this folder.

Everything is synthesised here from a fixed seed; the two crowd effects also
layer voices spoken by espeak-ng and bent by sox. Run: python3 generate.py
"""

import array
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
OUT = os.path.dirname(os.path.abspath(__file__))
PEAK = 0.891  # -1 dBFS


# ---------------------------------------------------------------- DSP helpers

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dest, src, at=0.0, gain=1.0):
    """Adds src into dest starting at `at` seconds, growing dest if needed."""
    start = int(round(at * RATE))
    need = start + len(src)
    if need > len(dest):
        dest.extend([0.0] * (need - len(dest)))
    for i, v in enumerate(src):
        dest[start + i] += v * gain
    return dest


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    y, s = [], 0.0
    for v in x:
        s += a * (v - s)
        y.append(s)
    return y


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


class Biquad:
    """RBJ band-pass (constant 0 dB peak gain)."""

    def __init__(self, freq, q):
        self.set(freq, q)
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def set(self, freq, q):
        freq = min(max(freq, 20.0), RATE * 0.45)
        w = 2.0 * math.pi * freq / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2.0 * math.cos(w) / a0
        self.a2 = (1.0 - alpha) / a0

    def step(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def bandpass(x, freq, q):
    f = Biquad(freq, q)
    return [f.step(v) for v in x]


def envelope(n, attack, tau, hold=0.0):
    """Linear attack of `attack` s, flat `hold` s, then exponential decay."""
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (tau * RATE)))
    return out


def fade(x, fade_in=0.003, fade_out=0.03):
    n = len(x)
    fi, fo = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(fi, n)):
        x[i] *= i / fi
    for i in range(min(fo, n)):
        x[n - 1 - i] *= i / fo
    return x


def sweep_phase(freq_at, n):
    """Phase (radians) of an oscillator whose frequency is freq_at(t)."""
    ph, out = 0.0, []
    for i in range(n):
        out.append(ph)
        ph += 2.0 * math.pi * freq_at(i / RATE) / RATE
    return out


def echo(x, delay, feedback, taps=4):
    d = int(delay * RATE)
    y = list(x) + [0.0] * (d * taps)
    for i in range(d, len(y)):
        y[i] += y[i - d] * feedback
    return y


def trim(x, seconds):
    return x[:int(seconds * RATE)]


def normalise(channels):
    peak = max(max(abs(v) for v in ch) for ch in channels)
    g = PEAK / peak if peak > 0 else 1.0
    return [[v * g for v in ch] for ch in channels]


def write_wave(name, channels):
    """channels: one list per channel, floats in [-1, 1]."""
    channels = normalise(channels)
    n = max(len(ch) for ch in channels)
    for ch in channels:
        ch.extend([0.0] * (n - len(ch)))
    frames = array.array("h")
    for i in range(n):
        for ch in channels:
            frames.append(int(round(max(-1.0, min(1.0, ch[i])) * 32767)))
    if sys.byteorder == "big":
        frames.byteswap()
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())
    print(f"{name}: {n / RATE:.2f} s, {len(channels)} channel(s)")


def pan(mono, position):
    """Equal-power pan, position -1 (left) .. 1 (right)."""
    angle = (position + 1.0) * math.pi / 4.0
    return [v * math.cos(angle) for v in mono], [v * math.sin(angle) for v in mono]


# -------------------------------------------------------------- voice helpers

def speak(text, voice, speed, pitch, sox_effects, tmp):
    """Speaks text with espeak-ng, runs it through sox, returns float samples."""
    spoken = os.path.join(tmp, "spoken.wav")
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch),
                    "-w", spoken, text], check=True)
    raw = subprocess.run(["sox", spoken, "-t", "raw", "-e", "floating-point", "-b", "32",
                          "-r", str(RATE), "-c", "1", "-"] + sox_effects,
                         check=True, capture_output=True).stdout
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder == "big":
        samples.byteswap()
    out = list(samples)
    # espeak leaves silence at both ends; keep the voiced part only
    thr = 0.02 * max(abs(v) for v in out)
    first = next(i for i, v in enumerate(out) if abs(v) > thr)
    last = len(out) - next(i for i, v in enumerate(reversed(out)) if abs(v) > thr)
    return fade(out[first:last], 0.005, 0.04)


def voiced_source(f0_at, n, rng, jitter=0.01):
    """A bright buzz (saw-like pulse train) whose pitch follows f0_at(t)."""
    ph, out, wobble = 0.0, [], 0.0
    for i in range(n):
        wobble += (rng.uniform(-1, 1) * jitter - wobble) * 0.002
        ph += f0_at(i / RATE) * (1.0 + wobble) / RATE
        ph -= math.floor(ph)
        out.append(1.0 - 2.0 * ph)
    return out


def formants(src, vowel_at, gains=(1.0, 0.5, 0.25)):
    """Three parallel resonators; vowel_at(t) gives (F1, F2, F3)."""
    fs = [Biquad(f, 6.0) for f in vowel_at(0.0)]
    out = []
    for i, v in enumerate(src):
        if i % 64 == 0:
            for f, freq in zip(fs, vowel_at(i / RATE)):
                f.set(freq, 6.0)
        out.append(sum(g * f.step(v) for g, f in zip(gains, fs)))
    return out


def murmur(seconds, rng, talkers=5, level=1.0):
    """Indistinct chatter: vowel-shaped buzz and breath with syllabic swells."""
    n = int(seconds * RATE)
    total = [0.0] * n
    vowels = [(700, 1200, 2500), (400, 2000, 2600), (500, 900, 2400),
              (300, 850, 2250), (600, 1700, 2500)]
    for _ in range(talkers):
        base = rng.uniform(95, 180)
        drift = rng.uniform(-0.2, 0.2)
        src = voiced_source(lambda t, b=base, d=drift: b * (1 + d * t), n, rng, 0.04)
        breath = noise(n, rng)
        src = [0.7 * s + 0.3 * b for s, b in zip(src, breath)]
        # a new vowel every syllable
        rate = rng.uniform(4.0, 6.5)
        seq = [rng.choice(vowels) for _ in range(int(seconds * rate) + 2)]
        voice = formants(src, lambda t, s=seq, r=rate: s[int(t * r)])
        ph = rng.uniform(0, 2 * math.pi)
        for i in range(n):
            t = i / RATE
            swell = max(0.0, math.sin(ph + 2 * math.pi * rate * t)) ** 1.5
            total[i] += voice[i] * swell * level / talkers
    return lowpass(total, 3000)


# ------------------------------------------------------------------ effects

def hit1(rng):
    """A punch: a heavy low thump with a dull slap of knuckle on cloth."""
    n = int(0.38 * RATE)
    ph = sweep_phase(lambda t: 55 + 110 * math.exp(-t / 0.035), n)
    env = envelope(n, 0.002, 0.085)
    body = [math.tanh(1.8 * math.sin(p) + 0.35 * math.sin(2 * p)) * e for p, e in zip(ph, env)]
    knock = lowpass(noise(n, rng), 2200)
    knock = [v * e for v, e in zip(knock, envelope(n, 0.0005, 0.007))]
    cloth = bandpass(noise(n, rng), 1100, 1.5)
    cloth = [v * e for v, e in zip(cloth, envelope(n, 0.001, 0.03))]
    out = [b + 1.6 * k + 1.2 * c for b, k, c in zip(body, knock, cloth)]
    return [fade(out, 0.0005, 0.05)]


def hit2(rng):
    """A slap: a bright crack of palm on cheek, short ring, small room."""
    n = int(0.26 * RATE)
    crack = highpass(noise(n, rng), 1200)
    crack = [v * e for v, e in zip(crack, envelope(n, 0.0003, 0.011))]
    skin = [a + 0.7 * b for a, b in zip(bandpass(crack, 1900, 4.0), bandpass(crack, 3300, 5.0))]
    ph = sweep_phase(lambda t: 120 + 120 * math.exp(-t / 0.02), n)
    smack = [math.sin(p) * e for p, e in zip(ph, envelope(n, 0.001, 0.028))]
    dry = [c + 2.5 * s + 0.8 * m for c, s, m in zip(crack, skin, smack)]
    out = list(dry)
    for delay, gain in ((0.011, 0.35), (0.023, 0.25), (0.037, 0.18), (0.053, 0.1)):
        mix_into(out, lowpass(dry, 4000), delay, gain)
    return [fade(trim(out, 0.26), 0.0003, 0.06)]


def laser(rng):
    """A ray-gun zap: a falling square-ish sweep with warble and an echo."""
    n = int(0.42 * RATE)
    ph = sweep_phase(lambda t: (180 + 2300 * math.exp(-t / 0.09)) * (1 + 0.06 * math.sin(2 * math.pi * 31 * t)), n)
    ph2 = sweep_phase(lambda t: (190 + 2500 * math.exp(-t / 0.07)), n)
    env = envelope(n, 0.002, 0.14, hold=0.05)
    tone = [(math.tanh(3 * math.sin(p)) * 0.6 + 0.4 * math.sin(q)) * e
            for p, q, e in zip(ph, ph2, env)]
    tone = lowpass(tone, 6500)
    out = trim(echo(tone, 0.075, 0.35, taps=5), 0.9)
    return [fade(out, 0.002, 0.15)]


def frt(rng):
    """A comic raspberry: a flapping lip buzz that wanders and sputters out."""
    n = int(1.0 * RATE)

    def f0(t):
        return 78 + 30 * math.sin(math.pi * min(t / 0.7, 1.0)) - 25 * max(0.0, t - 0.7)

    src = voiced_source(f0, n, rng, jitter=0.15)
    src = [math.tanh(3 * v) for v in src]
    buzz = [0.9 * a + 0.6 * b for a, b in zip(bandpass(src, 320, 2.0), bandpass(src, 950, 3.0))]
    breath = bandpass(noise(n, rng), 700, 1.0)
    out = []
    flap_ph, flap_rate = 0.0, 18.0
    for i in range(n):
        t = i / RATE
        if i % 400 == 0:
            flap_rate = rng.uniform(14.0, 26.0)
        flap_ph += 2 * math.pi * flap_rate / RATE
        flap = 0.55 + 0.45 * math.sin(flap_ph)
        # towards the end the lips give out in stutters
        stutter = 1.0
        if t > 0.72:
            stutter = 1.0 if math.sin(2 * math.pi * 9 * t) > -0.2 else 0.15
        env = min(1.0, t / 0.02) * (1.0 if t < 0.85 else max(0.0, 1 - (t - 0.85) / 0.15))
        out.append((buzz[i] + 0.35 * breath[i]) * flap * stutter * env)
    return [fade(out, 0.005, 0.03)]


def eat(rng):
    """A munch: two crunchy bites with a low chomp, over within a quarter second."""
    n = int(0.25 * RATE)
    out = [0.0] * n
    for at, size in ((0.0, 1.0), (0.115, 0.8)):
        m = int(0.12 * RATE)
        crackle = [0.0] * m
        for _ in range(70):
            i = int(rng.expovariate(1 / (0.025 * RATE)))
            if i < m:
                crackle[i] += rng.uniform(-1, 1)
        crunch = [a + 0.6 * b for a, b in zip(bandpass(crackle, 2600, 2.5), bandpass(crackle, 4200, 3.0))]
        crunch = [v * e for v, e in zip(crunch, envelope(m, 0.001, 0.03))]
        ph = sweep_phase(lambda t: 90 + 80 * math.exp(-t / 0.015), m)
        chomp = [math.sin(p) * e for p, e in zip(ph, envelope(m, 0.002, 0.022))]
        wet = lowpass(noise(m, rng), 900)
        wet = [v * e for v, e in zip(wet, envelope(m, 0.01, 0.025))]
        bite = [size * (2.2 * c + 0.7 * h + 0.8 * w) for c, h, w in zip(crunch, chomp, wet)]
        mix_into(out, bite, at)
    return [fade(trim(out, 0.25), 0.001, 0.02)]


def here(rng, tmp):
    """Members on the benches: "hear, hear!" from several throats and a murmur."""
    seconds = 1.35
    left, right = silence(seconds), silence(seconds)
    calls = [
        ("hear, hear!", "en-gb-x-rp+m3", 165, 38, 0.00, -0.5, -80, 1.00),
        ("hear hear!", "en-gb+m1", 180, 30, 0.06, 0.4, -250, 0.85),
        ("hear, hear!", "en-gb-x-gbcwmd+m7", 155, 45, 0.13, -0.15, 120, 0.80),
        ("hear hear", "en-gb-scotland+m2", 190, 35, 0.03, 0.7, -400, 0.65),
        ("hear! hear!", "en-gb+f3", 170, 55, 0.10, 0.1, -150, 0.55),
        ("hear, hear", "en-gb-x-rp+m5", 175, 25, 0.18, -0.75, -500, 0.60),
    ]
    for text, voice, speed, pitch, at, position, cents, gain in calls:
        v = speak(text, voice, speed, pitch,
                  ["pitch", str(cents), "tempo", "0.95", "highpass", "90",
                   "reverb", "25", "40", "60"], tmp)
        v = trim(v, seconds - at)
        fade(v, 0.005, 0.12)
        l, r = pan(v, position)
        mix_into(left, l, at, gain)
        mix_into(right, r, at, gain)
    left, right = trim(left, seconds), trim(right, seconds)
    chatter_l, chatter_r = murmur(seconds, rng, 6), murmur(seconds, rng, 6)
    for i in range(len(left)):
        swell = min(1.0, i / (0.25 * RATE))
        left[i] += 0.5 * chatter_l[i] * swell
        right[i] += 0.5 * chatter_r[i] * swell
    return [fade(left, 0.01, 0.25), fade(right, 0.01, 0.25)]


def bad(rng, tmp):
    """The other side: a long falling groan, boos and a cry of "shame"."""
    seconds = 1.45
    left, right = silence(seconds), silence(seconds)
    calls = [
        ("booo", "en-gb+m3", 90, 30, 0.00, -0.4, ["bend", "0.15,-300,0.6"], 0.9),
        ("oh no", "en-gb-x-rp+m1", 100, 25, 0.08, 0.5, ["bend", "0.2,-400,0.5"], 0.75),
        ("boo", "en-gb-x-gbcwmd+m2", 80, 40, 0.15, 0.15, ["bend", "0.1,-200,0.5"], 0.7),
        ("shame!", "en-gb+m7", 150, 50, 0.35, -0.7, [], 0.55),
        ("boo", "en-gb-scotland+m5", 85, 20, 0.05, 0.8, ["bend", "0.2,-350,0.4"], 0.6),
    ]
    for text, voice, speed, pitch, at, position, bend, gain in calls:
        v = speak(text, voice, speed, pitch,
                  ["pitch", "-150"] + bend + ["highpass", "80", "reverb", "30", "40", "60"], tmp)
        v = trim(v, seconds - at)
        fade(v, 0.01, 0.2)
        l, r = pan(v, position)
        mix_into(left, l, at, gain)
        mix_into(right, r, at, gain)
    # synthesised groaners: "ohhh" sliding into "ooo" as the pitch falls
    for k in range(6):
        n = int(rng.uniform(1.0, 1.35) * RATE)
        start, fall = rng.uniform(125, 175), rng.uniform(0.25, 0.4)
        vib = rng.uniform(4.5, 6.0)
        f0 = lambda t, s=start, f=fall, v=vib: s * (1 - f * min(t / 1.1, 1.0)) * (1 + 0.015 * math.sin(2 * math.pi * v * t))
        src = voiced_source(f0, n, rng, jitter=0.03)
        src = [0.85 * a + 0.15 * b for a, b in zip(src, noise(n, rng))]

        def vowel(t):
            m = min(t / 0.9, 1.0)
            return (570 - 270 * m, 840 + 30 * m, 2410 - 160 * m)

        g = formants(src, vowel)
        env = [min(1.0, i / (0.12 * RATE)) * max(0.0, 1 - max(0, i - 0.6 * n) / (0.4 * n)) for i in range(n)]
        g = [v * e for v, e in zip(g, env)]
        l, r = pan(g, rng.uniform(-0.9, 0.9))
        at = rng.uniform(0.0, 0.12)
        mix_into(left, l, at, 0.35)
        mix_into(right, r, at, 0.35)
    left, right = trim(left, seconds), trim(right, seconds)
    return [fade(left, 0.01, 0.3), fade(right, 0.01, 0.3)]


# ---------------------------------------------------------------------- MIDI

TICKS = 480  # per quarter note
# Channel volumes are scaled down so the full band stays well clear of
# clipping in SDL_mixer's synthesiser and sits below the effects.
BAND_LEVEL = 0.6
DUR = {"w": 4, "dh": 3, "h": 2, "dq": 1.5, "q": 1, "de": 0.75, "e": 0.5, "s": 0.25, "t": 1 / 3}
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'Bb4' -> 70 (middle C is C4 = 60)."""
    base = NOTE[name[0]]
    i = 1
    while name[i] in "b#":
        base += -1 if name[i] == "b" else 1
        i += 1
    return 12 * (int(name[i:]) + 1) + base


def parse_line(text):
    """'F4t F4t F4t Bb4dq R q' -> [(pitch or None, beats)]; bars split by '|'."""
    out = []
    for tok in text.replace("|", " ").split():
        for suffix in sorted(DUR, key=len, reverse=True):
            if tok.endswith(suffix) and len(tok) > len(suffix):
                name = tok[:-len(suffix)]
                if name == "R" or name[0] in NOTE and name[-1].isdigit():
                    out.append((None if name == "R" else pitch(name), DUR[suffix]))
                    break
        else:
            raise ValueError(f"bad note {tok}")
    return out


CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "dim": (0, 3, 6)}


def chord(sym):
    """'Bb7' -> (root pitch class, intervals)."""
    root = sym[0]
    rest = sym[1:]
    pc = NOTE[root]
    if rest.startswith("b"):
        pc, rest = pc - 1, rest[1:]
    elif rest.startswith("#"):
        pc, rest = pc + 1, rest[1:]
    return pc % 12, CHORD_SHAPES[rest]


class Track:
    def __init__(self, name, channel=None, program=None, volume=100, pan_value=64, reverb=40):
        self.events = []  # (tick, order, bytes)
        self.meta(0, 0x03, name.encode("ascii"))
        self.channel = channel
        if channel is not None:
            self.add(0, 1, bytes([0xB0 | channel, 7, int(volume * BAND_LEVEL)]))
            self.add(0, 1, bytes([0xB0 | channel, 10, pan_value]))
            self.add(0, 1, bytes([0xB0 | channel, 91, reverb]))
            if program is not None:
                self.program(0, program)

    def add(self, tick, order, data):
        self.events.append((int(round(tick)), order, data))

    def meta(self, tick, kind, data):
        self.add(tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def program(self, tick, program):
        self.add(tick, 1, bytes([0xC0 | self.channel, program]))

    def note(self, tick, key, beats, velocity, legato=0.92):
        length = max(1, int(beats * TICKS * legato))
        self.add(tick, 3, bytes([0x90 | self.channel, key, velocity]))
        self.add(tick + length, 2, bytes([0x80 | self.channel, key, 0]))

    def encode(self):
        body, last = b"", 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - last) + data
            last = tick
        body += vlq(0) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def write_midi(name, tracks):
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    data += b"".join(t.encode() for t in tracks)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


# The march, in B flat with a trio in E flat. One entry per bar: the tune and
# the harmony (one or two chords per bar). A fanfare, the main tune twice,
# a broad trio, and a grand finish.
BARS = [
    # fanfare
    ("intro", "F4t F4t F4t Bb4dq Bb4e D5q", "Bb"),
    ("intro", "F4t F4t F4t D5dq D5e F5q", "Bb"),
    ("intro", "Eb5q G5q F5q Eb5q", "Eb F7"),
    ("intro", "Eb5q C5q A4q F4q", "Cm F7"),
    # main tune
    ("A", "Bb4dq D5e F5q Bb5q", "Bb"),
    ("A", "A5dq G5e F5q Eb5q", "F7"),
    ("A", "D5dq Eb5e F5q D5q", "Bb"),
    ("A", "Eb5q G5q F5h", "Eb F"),
    ("A", "Bb4dq D5e F5q Bb5q", "Bb"),
    ("A", "C6dq Bb5e G5q D5q", "Gm"),
    ("A", "C5q Eb5q A4q C5q", "Cm F7"),
    ("A", "Bb4q F4q Bb4h", "Bb"),
    # main tune again, fuller, with a lifted ending
    ("A2", "Bb4dq D5e F5q Bb5q", "Bb"),
    ("A2", "A5dq G5e F5q Eb5q", "F7"),
    ("A2", "D5dq Eb5e F5q D5q", "Bb"),
    ("A2", "Eb5q G5q F5h", "Eb F"),
    ("A2", "Bb4dq D5e F5q Bb5q", "Bb"),
    ("A2", "C6dq Bb5e G5q D5q", "Gm"),
    ("A2", "Eb5q G5q C6q A5q", "Eb F7"),
    ("A2", "Bb5dh Rq", "Bb"),
    # trio, broad and stately
    ("trio", "G5h Bb5q G5q", "Eb"),
    ("trio", "F5h Ab5q F5q", "Bb7"),
    ("trio", "Eb5q G5q Bb5q Eb6q", "Eb"),
    ("trio", "C6q Ab5q F5q D5q", "Ab Bb7"),
    ("trio", "Eb5dq F5e G5q Bb5q", "Eb"),
    ("trio", "C6h Bb5q G5q", "Cm"),
    ("trio", "Ab5q F5q D5q Bb4q", "Fm Bb7"),
    ("trio", "Eb5q G4q A4q C5q", "Eb F7"),
    # grand finish
    ("coda", "D5dq Eb5e F5q Bb5q", "Bb"),
    ("coda", "G5q Bb5q A5q C6q", "Eb F7"),
    ("coda", "D6h C6h", "Bb F7"),
    ("coda", "Bb5w", "Bb"),
]
TEMPO_BPM = 126


def chord_tones(sym, low, high):
    pc, shape = chord(sym)
    return [k for k in range(low, high + 1) if (k - pc) % 12 in [(s % 12) for s in shape]]


def march():
    bar = 4 * TICKS
    conductor = Track("Pocketmin march")
    conductor.meta(0, 0x58, bytes([4, 2, 24, 8]))
    conductor.meta(0, 0x59, bytes([0xFE, 0]))  # two flats
    tempo = lambda bpm: struct.pack(">I", int(60_000_000 / bpm))[1:]
    conductor.meta(0, 0x51, tempo(TEMPO_BPM))
    # broaden the last two bars
    last = len(BARS)
    for k, bpm in enumerate((118, 110, 100, 92)):
        conductor.meta((last - 2) * bar + k * 2 * TICKS, 0x51, tempo(bpm))
    conductor.meta(20 * bar, 0x59, bytes([0xFD, 0]))  # trio: three flats
    conductor.meta(28 * bar, 0x59, bytes([0xFE, 0]))

    trumpet = Track("Trumpets", 0, 56, 110, 70, 45)
    horn = Track("Horns", 1, 60, 100, 50, 50)
    tuba = Track("Tuba", 2, 58, 105, 64, 30)
    strings = Track("Strings", 3, 48, 80, 80, 60)
    organ = Track("Organ", 4, 19, 70, 64, 60)
    bones = Track("Trombones", 5, 57, 90, 40, 40)
    timp = Track("Timpani", 6, 47, 105, 64, 40)
    drums = Track("Band percussion", 9, None, 100, 64, 30)

    for b, (section, tune, harmony) in enumerate(BARS):
        t0 = b * bar
        chords = harmony.split()
        span = 4 / len(chords)

        # tune: trumpets lead, horns take the trio and double the finish
        t = t0
        for key, beats in parse_line(tune):
            if key is not None:
                accent = 112 if (t - t0) % TICKS == 0 else 100
                if section in ("intro", "A", "A2", "coda"):
                    trumpet.note(t, key, beats, accent if section != "A" else accent - 8,
                                 0.85 if section != "coda" else 0.95)
                if section in ("A2", "coda"):
                    horn.note(t, key - 12, beats, 92, 0.95)
                if section == "trio":
                    horn.note(t, key - 12, beats, 100, 0.97)
                    strings.note(t, key, beats, 78, 0.98)
            t += beats * TICKS
        if sum(beats for _, beats in parse_line(tune)) != 4:
            raise ValueError(f"bar {b + 1} does not add up")

        for c, sym in enumerate(chords):
            ct = t0 + int(c * span * TICKS)
            pc, shape = chord(sym)
            root = 36 + (pc - 0) % 12  # C2..B2
            if root > 43:
                root -= 12
            fifth = root + 7
            # oom-pah: tuba on the strong beats, trombones on the off-beats
            if section == "trio":
                tuba.note(ct, root, span, 88, 0.98)
            else:
                beats = [0] if span == 2 else [0, 2]
                for k, off in enumerate(beats):
                    tuba.note(ct + off * TICKS, root if k == 0 else fifth, 1, 100)
                for off in ([1] if span == 2 else [1, 3]):
                    for key in chord_tones(sym, 53, 65)[:3]:
                        bones.note(ct + off * TICKS, key, 0.5, 78, 0.8)
            # sustained harmony
            tones = chord_tones(sym, 55, 67)
            if section != "trio":
                for key in tones[:4]:
                    strings.note(ct, key, span, 62 if section != "coda" else 76, 0.98)
            if section in ("trio", "coda"):
                for key in chord_tones(sym, 48, 64)[:5]:
                    organ.note(ct, key, span, 70, 0.99)
            # timpani on roots and fifths in the louder parts
            if section in ("intro", "A2", "coda"):
                tk = 41 + (pc - 5) % 12  # F2..E3
                if tk > 48:
                    tk -= 12
                timp.note(ct, tk, 0.5, 100, 0.8)

        # band percussion
        bd, sn, crash, cym = 36, 38, 49, 57
        if section == "intro" and b < 2:
            drums.note(t0, crash if b == 0 else cym, 1, 110)
            drums.note(t0, bd, 1, 110)
        else:
            for beat in range(4):
                bt = t0 + beat * TICKS
                if beat in (0, 2):
                    drums.note(bt, bd, 0.5, 100 if beat == 0 else 88)
                    if section in ("A2", "coda"):
                        drums.note(bt, 55, 0.5, 60)  # splash of the band's cymbals
                else:
                    drums.note(bt, sn, 0.25, 85)
                    if section != "trio":
                        drums.note(bt + TICKS // 2, sn, 0.25, 70)
            if b % 4 == 3 and section != "coda":
                # the side drum rolls the band into the next phrase
                for k in range(8):
                    drums.note(t0 + 3 * TICKS + k * TICKS // 8, sn, 0.125, 60 + 6 * k)
        if b in (4, 12, 20, 28):
            drums.note(t0, crash, 1, 115)

    # a timpani roll under the end of the fanfare and the last chord
    for start, beats, key in ((3 * bar + 2 * TICKS, 2, 41), ((last - 1) * bar, 4, 46)):
        steps = int(beats * 8)
        for k in range(steps):
            timp.note(start + k * TICKS // 8, key, 0.125, 70 + int(40 * k / steps), 0.9)
    end = last * bar
    drums.note(end - bar, crash, 4, 120)
    drums.note(end - bar, bd, 1, 120)
    return [conductor, trumpet, horn, tuba, strings, organ, bones, timp, drums]


# ---------------------------------------------------------------------- main

def main():
    rng = random.Random(19971)
    with tempfile.TemporaryDirectory() as tmp:
        write_wave("hit1.pbx", hit1(rng))
        write_wave("hit2.pbx", hit2(rng))
        write_wave("laser.pbx", laser(rng))
        write_wave("frt.pbx", frt(rng))
        write_wave("eat.pbx", eat(rng))
        write_wave("here.pbx", here(rng, tmp))
        write_wave("bad.pbx", bad(rng, tmp))
    write_midi("things.mid", march())
    print("things.mid written")


if __name__ == "__main__":
    main()

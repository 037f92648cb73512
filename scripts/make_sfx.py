#!/usr/bin/python3
"""Writes the interface sound takes into data/sfx: 48 kHz mono 16-bit PCM, peaks at -6 dBFS,
faded at both ends so that no take starts or stops with a pop. Standard library only."""
import math
import os
import random
import wave

RATE = 48000
PEAK = 0.5  # -6 dBFS leaves room for the bus to lift a take without clipping
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sfx")


def envelope(i, n, attack, release):
    """Linear attack, exponential-ish body, cosine release: never a step at either end."""
    a = int(attack * RATE)
    r = int(release * RATE)
    g = 1.0
    if i < a:
        g = i / a
    if i >= n - r:
        g *= 0.5 * (1 + math.cos(math.pi * (i - (n - r)) / r))
    return g


def write(name, samples):
    peak = max(abs(s) for s in samples) or 1.0
    scale = PEAK / peak
    frames = bytearray()
    for s in samples:
        v = int(round(s * scale * 32767))
        v = max(-32767, min(32767, v))
        frames += v.to_bytes(2, "little", signed=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print(f"{path}: {len(samples) / RATE * 1000:.0f} ms")


def click(freq, seconds, seed):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        body = math.sin(2 * math.pi * freq * t) * math.exp(-t * 90)
        tick = rng.uniform(-1, 1) * math.exp(-t * 900) * 0.6
        out.append((body + tick) * envelope(i, n, 0.0008, 0.006))
    return out


def sweep(f0, f1, seconds):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        k = i / n
        f = f0 * (f1 / f0) ** k  # glide evenly in pitch
        phase += 2 * math.pi * f / RATE
        tone = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
        out.append(tone * envelope(i, n, 0.02, 0.08))
    return out


def blip(seconds):
    """Two short notes a fifth apart, each with its own soft attack and release."""
    half = int(seconds * RATE) // 2
    out = []
    for f in (880.0, 1318.5):
        for j in range(half):
            t = j / RATE
            tone = math.sin(2 * math.pi * f * t) * math.exp(-t * 30)
            out.append(tone * envelope(j, half, 0.002, 0.012))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("click_1", click(1900.0, 0.045, 1))
    write("click_2", click(2150.0, 0.045, 2))
    write("wide_open", sweep(320.0, 960.0, 0.28))
    write("wide_close", sweep(960.0, 320.0, 0.24))
    write("select", blip(0.12))


if __name__ == "__main__":
    main()

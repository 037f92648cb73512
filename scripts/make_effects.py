#!/usr/bin/python3
"""Writes the battle replay's eight effect sprites into assets/effects: white shapes on black
(greyscale with alpha, 128 x 128), whose brightness is the light a texel adds when the replay
draws them additively in its side colours. Standard library only, and deterministic: the same
script writes the same bytes.

burst_core   a hot round core fading softly outwards
burst_ring   a thin shock ring
burst_spark  a starburst of eight uneven rays
burst_smoke  a lumpy, dim cloud
shot_muzzle  a flash stretched along the shot (the sprite's x axis)
shot_bolt    a streak's cross-section: bright along its middle, soft at its edges, brightening
             toward its head (u = 1)
shot_tick    a small hard spark where a shot glances off
shot_glow    a wide, faint halo"""
import math
import os
import random
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "effects")


def smooth(edge0, edge1, x):
    t = min(max((x - edge0) / (edge1 - edge0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def polar(x, y):
    u = (x + 0.5) / SIZE * 2.0 - 1.0
    v = (y + 0.5) / SIZE * 2.0 - 1.0
    return math.hypot(u, v), math.atan2(v, u), u, v


def burst_core(x, y):
    r, _, _, _ = polar(x, y)
    return math.exp(-r * r * 9.0) * (1.0 - smooth(0.8, 1.0, r))


def burst_ring(x, y):
    r, _, _, _ = polar(x, y)
    return math.exp(-((r - 0.72) / 0.08) ** 2) * (1.0 - smooth(0.92, 1.0, r))


RAYS = [(k * math.pi / 4.0 + random.Random(7 + k).uniform(-0.15, 0.15), random.Random(30 + k).uniform(0.55, 1.0)) for k in range(8)]


def burst_spark(x, y):
    r, a, _, _ = polar(x, y)
    light = 0.0
    for angle, reach in RAYS:
        off = math.atan2(math.sin(a - angle), math.cos(a - angle))
        width = 0.05 + 0.1 * (1.0 - r)
        light = max(light, math.exp(-(off / width) ** 2) * (1.0 - smooth(reach * 0.6, reach, r)))
    return min(light + 0.6 * math.exp(-r * r * 30.0), 1.0)


LUMPS = [(random.Random(100 + k).uniform(-0.4, 0.4), random.Random(200 + k).uniform(-0.4, 0.4),
          random.Random(300 + k).uniform(0.25, 0.45)) for k in range(9)]


def burst_smoke(x, y):
    _, _, u, v = polar(x, y)
    light = 0.0
    for cx, cy, size in LUMPS:
        d = math.hypot(u - cx, v - cy) / size
        light += 0.3 * math.exp(-d * d * 2.5)
    r = math.hypot(u, v)
    return min(light, 0.9) * (1.0 - smooth(0.75, 1.0, r))


def shot_muzzle(x, y):
    _, _, u, v = polar(x, y)
    return math.exp(-(u / 0.75) ** 2 * 2.0 - (v / 0.22) ** 2 * 2.0) * (1.0 - smooth(0.9, 1.0, abs(u)))


def shot_bolt(x, y):
    u = (x + 0.5) / SIZE
    v = (y + 0.5) / SIZE * 2.0 - 1.0
    core = math.exp(-(v / 0.35) ** 2 * 2.0) * 0.75 + math.exp(-(v / 0.1) ** 2 * 2.0) * 0.25
    return min(core * (0.35 + 0.65 * u ** 1.5), 1.0)


def shot_tick(x, y):
    r, a, _, _ = polar(x, y)
    cross = max(math.exp(-(math.sin(a) / 0.12) ** 2), math.exp(-(math.cos(a) / 0.12) ** 2))
    return min(math.exp(-r * r * 25.0) + 0.7 * cross * (1.0 - smooth(0.2, 0.7, r)), 1.0)


def shot_glow(x, y):
    r, _, _, _ = polar(x, y)
    return 0.55 * math.exp(-r * r * 3.5) * (1.0 - smooth(0.85, 1.0, r))


def write_png(path, shade):
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)
        for x in range(SIZE):
            level = int(round(min(max(shade(x, y), 0.0), 1.0) * 255.0))
            raw.extend((level, level))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 4, 0, 0, 0)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
    print(f"{os.path.normpath(path)}: {SIZE} x {SIZE}, {len(png)} bytes")


def main():
    os.makedirs(OUT, exist_ok=True)
    for shade in (burst_core, burst_ring, burst_spark, burst_smoke, shot_muzzle, shot_bolt, shot_tick, shot_glow):
        write_png(os.path.join(OUT, shade.__name__ + ".png"), shade)


if __name__ == "__main__":
    main()

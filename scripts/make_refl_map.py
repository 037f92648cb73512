#!/usr/bin/python3
"""Writes the reflection panorama that seas and asteroids mirror,
assets/textures/refl_map/refl_01.png: an equirectangular view of deep space (2:1, sRGB) with a
faint star field, soft nebulae, a milky band across the sky with dust lanes, and the warm glow
of the sun's side with the zodiacal band running through it. Standard library only, and
deterministic: the same script writes the same bytes.

Mapping, as the shaders read it: column u = atan2(z, x) / 2pi + 0.5, row v = acos(y) / pi, the
first row being straight up (+y); the sun's side is the default sun look's, the light travelling
along (-0.470, -0.574, -0.671)."""
import math
import os
import random
import struct
import zlib

WIDTH, HEIGHT = 1024, 512
# The nebulae are soft: they are computed at half the size and blown up.
SOFT_W, SOFT_H = WIDTH // 2, HEIGHT // 2
SEED = 1
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures", "refl_map", "refl_01.png")

TO_SUN = (0.470, 0.574, 0.671)
# The milky band's pole: the band crosses the sky steeply, not along the belt's plane.
BAND_POLE = (0.30, 0.42, -0.856)


def normalised(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def direction(u, v):
    phi = (u - 0.5) * 2.0 * math.pi
    theta = v * math.pi
    s = math.sin(theta)
    return (math.cos(phi) * s, math.cos(theta), math.sin(phi) * s)


class ValueNoise:
    """3D value noise on a hashed integer lattice, smoothly interpolated; sampled on the unit
    sphere it has no seam and no pinched poles."""

    def __init__(self, seed):
        rng = random.Random(seed)
        self.perm = list(range(256))
        rng.shuffle(self.perm)
        self.perm += self.perm
        self.values = [rng.random() for _ in range(256)]

    def at(self, x, y, z):
        xi, yi, zi = math.floor(x), math.floor(y), math.floor(z)
        fx, fy, fz = x - xi, y - yi, z - zi
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        fz = fz * fz * (3 - 2 * fz)
        p, val = self.perm, self.values
        xi &= 255
        yi &= 255
        zi &= 255
        a, b = p[xi] + yi, p[xi + 1] + yi
        aa, ab, ba, bb = p[a] + zi, p[a + 1] + zi, p[b] + zi, p[b + 1] + zi
        x00 = val[p[aa]] + (val[p[ba]] - val[p[aa]]) * fx
        x10 = val[p[ab]] + (val[p[bb]] - val[p[ab]]) * fx
        x01 = val[p[aa + 1]] + (val[p[ba + 1]] - val[p[aa + 1]]) * fx
        x11 = val[p[ab + 1]] + (val[p[bb + 1]] - val[p[ab + 1]]) * fx
        y0 = x00 + (x10 - x00) * fy
        y1 = x01 + (x11 - x01) * fy
        return y0 + (y1 - y0) * fz

    def fbm(self, x, y, z, octaves, gain=0.5, lacunarity=2.03):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x, y, z) * amp
            norm += amp
            amp *= gain
            x, y, z = x * lacunarity + 17.1, y * lacunarity + 5.3, z * lacunarity + 11.7
        return total / norm


def smoothstep(a, b, x):
    t = min(max((x - a) / (b - a), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def soft_layer():
    """Linear light of everything but the stars, at half size."""
    cloud = ValueNoise(SEED)
    warp = ValueNoise(SEED + 1)
    dust = ValueNoise(SEED + 2)
    pole = normalised(BAND_POLE)
    to_sun = normalised(TO_SUN)
    deep = (0.0035, 0.0048, 0.011)
    # The backdrop sky's own palette (its far, near and shift colours), so that what a body
    # mirrors could be the sky behind it.
    warm = (0.34, 0.16, 0.10)
    cool = (0.05, 0.11, 0.30)
    teal = (0.06, 0.20, 0.22)
    rose = (0.26, 0.15, 0.09)
    band_color = (0.55, 0.50, 0.44)
    sun_color = (1.0, 0.78, 0.52)
    rows = []
    for j in range(SOFT_H):
        row = []
        for i in range(SOFT_W):
            d = direction((i + 0.5) / SOFT_W, (j + 0.5) / SOFT_H)
            wx = warp.fbm(d[0] * 1.7, d[1] * 1.7, d[2] * 1.7, 3)
            wy = warp.fbm(d[0] * 1.7 + 9.2, d[1] * 1.7, d[2] * 1.7, 3)
            q = (d[0] * 2.2 + 1.2 * wx, d[1] * 2.2 + 1.2 * wy, d[2] * 2.2)
            n = cloud.fbm(q[0], q[1], q[2], 5)
            hue = cloud.fbm(q[2] * 0.7 + 3.0, q[0] * 0.7, q[1] * 0.7, 2)
            density = smoothstep(0.48, 0.80, n) ** 1.8
            tint = mix(cool, rose, smoothstep(0.42, 0.66, hue))
            tint = mix(tint, teal, smoothstep(0.55, 0.72, wx) * 0.7)
            c = tuple(dc + tc * density * 0.6 for dc, tc in zip(deep, tint))

            # The milky band: a soft great circle whose glow is torn by darker dust lanes.
            off = dot(d, pole)
            band = math.exp(-(off / 0.11) ** 2) * 0.8 + math.exp(-(off / 0.35) ** 2) * 0.2
            lanes = 1.0 - 0.85 * smoothstep(0.48, 0.68, dust.fbm(d[0] * 7.0, d[1] * 7.0, d[2] * 7.0, 4))
            clumps = 0.35 + 1.3 * cloud.fbm(d[0] * 11.0 + 4.0, d[1] * 11.0, d[2] * 11.0, 3) ** 2
            glow = band * lanes * clumps * 0.45
            band_tint = mix(band_color, warm, 0.4 * smoothstep(0.3, 0.7, hue))
            c = tuple(x + y * glow for x, y in zip(c, band_tint))

            # The sun's side: a wide warm glow and the zodiacal band along the belt's plane
            # through it, brightest near the sun and fading away from it.
            along = dot(d, to_sun)
            halo = math.exp((along - 1.0) / 0.035) * 1.4 + math.exp((along - 1.0) / 0.25) * 0.30
            zodiac = math.exp(-(d[1] / 0.09) ** 2) * max(along, 0.0) ** 3 * 0.28
            sun = halo + zodiac
            c = tuple(x + y * sun for x, y in zip(c, sun_color))
            row.append(c)
        rows.append(row)
    return rows


def blown_up(rows):
    """Bilinear enlargement to the full size, wrapping round the sky's columns."""
    out = []
    for j in range(HEIGHT):
        sy = min(max((j + 0.5) * SOFT_H / HEIGHT - 0.5, 0.0), SOFT_H - 1.0)
        y0 = int(sy)
        y1 = min(y0 + 1, SOFT_H - 1)
        ty = sy - y0
        row = []
        for i in range(WIDTH):
            sx = (i + 0.5) * SOFT_W / WIDTH - 0.5
            x0 = math.floor(sx)
            tx = sx - x0
            x0 %= SOFT_W
            x1 = (x0 + 1) % SOFT_W
            a, b = rows[y0][x0], rows[y0][x1]
            c, d = rows[y1][x0], rows[y1][x1]
            row.append([(a[k] * (1 - tx) + b[k] * tx) * (1 - ty) + (c[k] * (1 - tx) + d[k] * tx) * ty for k in range(3)])
        out.append(row)
    return out


def add_stars(image):
    """Stars uniform over the sphere, most faint, a few bright, each a small round splat
    (widened along a row near the poles, where a row is short on the sphere)."""
    rng = random.Random(SEED + 10)
    pole = normalised(BAND_POLE)
    cool = (0.70, 0.80, 1.0)
    warm = (1.0, 0.85, 0.66)
    count = 0
    while count < 5200:
        z = rng.uniform(-1.0, 1.0)
        phi = rng.uniform(-math.pi, math.pi)
        r = math.sqrt(1.0 - z * z)
        d = (r * math.cos(phi), z, r * math.sin(phi))
        # More stars crowd into the milky band.
        near_band = math.exp(-(dot(d, pole) / 0.25) ** 2)
        if rng.random() > 0.45 + 0.55 * near_band:
            continue
        count += 1
        roll = rng.random()
        bright = 0.015 + 0.25 * roll ** 8 + 2.5 * roll ** 60
        color = mix(cool, warm, rng.random())
        u = math.atan2(d[2], d[0]) / (2.0 * math.pi) + 0.5
        v = math.acos(max(-1.0, min(1.0, d[1]))) / math.pi
        cx, cy = u * WIDTH, v * HEIGHT
        sigma = 0.42 + 0.35 * min(bright, 1.5)
        stretch = 1.0 / max(math.sin(v * math.pi), 0.08)
        reach = int(math.ceil(sigma * 2.5))
        for dy in range(-reach, reach + 1):
            y = int(cy) + dy
            if y < 0 or y >= HEIGHT:
                continue
            xr = int(math.ceil(reach * stretch))
            for dx in range(-xr, xr + 1):
                x = int(cx) + dx
                fx = (x + 0.5 - cx) / stretch
                fy = y + 0.5 - cy
                w = math.exp(-(fx * fx + fy * fy) / (2.0 * sigma * sigma)) * bright
                if w < 0.002:
                    continue
                px = image[y][x % WIDTH]
                for k in range(3):
                    px[k] += color[k] * w


def to_srgb(c):
    c = max(0.0, c)
    # A soft shoulder keeps the sun's glow from flattening into white.
    c = c / (1.0 + c * 0.35)
    s = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return min(255, max(0, int(round(s * 255.0))))


def write_png(path, image):
    raw = bytearray()
    for row in image:
        raw.append(0)
        for px in row:
            raw.extend(to_srgb(c) for c in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)
    print(f"{os.path.normpath(path)}: {WIDTH} x {HEIGHT}, {len(png)} bytes")


def main():
    image = blown_up(soft_layer())
    add_stars(image)
    write_png(OUT, image)


if __name__ == "__main__":
    main()

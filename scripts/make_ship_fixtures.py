#!/usr/bin/python3
"""Writes the ship baker's test models (.glb) and painted maps (.png) into a folder (by default
tests/dev/fixtures/ships). Standard library only: the glTF JSON, its binary buffer and the PNGs
are put together by hand. Run from the project folder; the output is the same on every run.

Models (every part a box unless said otherwise; the nose of the ship is toward +x unless said):
  along_x.glb   "ship" holds body (2 long on x), fire (behind the hull, along x), Cargo_box,
                Cargo_ore, slot markers Cargo_1 and Cargo_2, and guns gun_end_b, gun_end_a with
                gun_end_c nested under it. "ship" is lifted by 0.5 on y.
  along_z.glb   one top-level node only: body, 3 long on z (nose toward +z), with gun_end_nose
                under it at the nose.
  across.glb    body along x, fire modelled across the hull (a flat square in the y-z plane) and
                Cargo_ore without a crate.
  five_bays.glb body, Cargo_box at x 0 and slot markers Cargo_1 to Cargo_4 at x -0.6, 0.6,
                -0.3 and 0.3 (out of order), with Cargo_ore.
  hull_empty.glb  an empty node called body before a box called body.
Map folders:
  maps_full/        all six maps of body and of Cargo_box, 4x4
  maps_colour_only/ body_color.png only
  maps_two_sizes/   body_color 4x4 and body_rough 8x8
  maps_broken/      body_color.png that is no picture
"""

import json
import os
import struct
import sys
import zlib


def box(size):
    """Positions, normals, uvs and indices of an axis box of `size` centred on its origin,
    counter-clockwise seen from outside (glTF's front faces)."""
    hx, hy, hz = (s / 2 for s in size)
    sides = [
        ((1, 0, 0), [(hx, -hy, -hz), (hx, hy, -hz), (hx, hy, hz), (hx, -hy, hz)]),
        ((-1, 0, 0), [(-hx, -hy, hz), (-hx, hy, hz), (-hx, hy, -hz), (-hx, -hy, -hz)]),
        ((0, 1, 0), [(-hx, hy, -hz), (-hx, hy, hz), (hx, hy, hz), (hx, hy, -hz)]),
        ((0, -1, 0), [(-hx, -hy, hz), (-hx, -hy, -hz), (hx, -hy, -hz), (hx, -hy, hz)]),
        ((0, 0, 1), [(hx, -hy, hz), (hx, hy, hz), (-hx, hy, hz), (-hx, -hy, hz)]),
        ((0, 0, -1), [(-hx, -hy, -hz), (-hx, hy, -hz), (hx, hy, -hz), (hx, -hy, -hz)]),
    ]
    positions, normals, uvs, indices = [], [], [], []
    for normal, corners in sides:
        first = len(positions)
        for corner, uv in zip(corners, [(0, 1), (0, 0), (1, 0), (1, 1)]):
            positions.append(corner)
            normals.append(normal)
            uvs.append(uv)
        indices += [first, first + 1, first + 2, first, first + 2, first + 3]
    return positions, normals, uvs, indices


def square_yz(side):
    """A flat square across the x axis, both faces."""
    h = side / 2
    corners = [(0, -h, -h), (0, h, -h), (0, h, h), (0, -h, h)]
    positions = corners + corners
    normals = [(1, 0, 0)] * 4 + [(-1, 0, 0)] * 4
    uvs = [(0, 1), (0, 0), (1, 0), (1, 1)] * 2
    indices = [0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6]
    return positions, normals, uvs, indices


class Gltf:
    def __init__(self):
        self.nodes, self.meshes, self.accessors, self.views = [], [], [], []
        self.blob = bytearray()

    def _view(self, data, target):
        while len(self.blob) % 4:
            self.blob.append(0)
        self.views.append({"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data), "target": target})
        self.blob += data
        return len(self.views) - 1

    def _floats(self, rows, kind):
        flat = [c for row in rows for c in row]
        view = self._view(struct.pack("<%df" % len(flat), *flat), 34962)
        accessor = {"bufferView": view, "componentType": 5126, "count": len(rows), "type": kind}
        if kind == "VEC3":
            accessor["min"] = [min(r[k] for r in rows) for k in range(3)]
            accessor["max"] = [max(r[k] for r in rows) for k in range(3)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def mesh(self, shape):
        positions, normals, uvs, indices = shape
        attributes = {"POSITION": self._floats(positions, "VEC3"), "NORMAL": self._floats(normals, "VEC3"),
                      "TEXCOORD_0": self._floats(uvs, "VEC2")}
        view = self._view(struct.pack("<%dH" % len(indices), *indices), 34963)
        self.accessors.append({"bufferView": view, "componentType": 5123, "count": len(indices), "type": "SCALAR"})
        self.meshes.append({"primitives": [{"attributes": attributes, "indices": len(self.accessors) - 1}]})
        return len(self.meshes) - 1

    def node(self, name, at=(0, 0, 0), shape=None, children=(), scale=None):
        node = {"name": name}
        if any(at):
            node["translation"] = list(at)
        if scale:
            node["scale"] = list(scale)
        if shape:
            node["mesh"] = self.mesh(shape)
        if children:
            node["children"] = list(children)
        self.nodes.append(node)
        return len(self.nodes) - 1

    def write(self, path, roots):
        while len(self.blob) % 4:
            self.blob.append(0)
        doc = {"asset": {"version": "2.0", "generator": "make_ship_fixtures"}, "scene": 0,
               "scenes": [{"nodes": list(roots)}], "nodes": self.nodes, "meshes": self.meshes,
               "accessors": self.accessors, "bufferViews": self.views,
               "buffers": [{"byteLength": len(self.blob)}]}
        text = json.dumps(doc, separators=(",", ":")).encode()
        while len(text) % 4:
            text += b" "
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.blob), 0x004E4942) + bytes(self.blob)
        with open(path, "wb") as out:
            out.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


def png(path, width, height, pixel):
    """An 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# Each map's red channel (and the colour map's green and blue) carries a value of its own, so a
# test can tell which source filled which packed channel.
CHANNEL_VALUES = {"color": (200, 120, 40), "paint": (180,), "ao": (90,), "rough": (70,), "metal": (50,), "glow": (30,)}


def paint_maps(folder, part, size, channels, offset=0):
    os.makedirs(folder, exist_ok=True)
    for channel in channels:
        value = CHANNEL_VALUES[channel]
        red = value[0] + offset
        rgb = (red, value[1], value[2]) if len(value) == 3 else (red, 7, 9)
        png(os.path.join(folder, "%s_%s.png" % (part, channel)), size, size, lambda x, y: rgb + (255,))


def main(out):
    os.makedirs(out, exist_ok=True)

    g = Gltf()
    parts = [
        g.node("body", shape=box((2.0, 0.4, 0.6))),
        g.node("fire", at=(-1.3, 0, 0), shape=box((0.6, 0.1, 0.1))),
        g.node("Cargo_box", at=(0.1, 0.3, 0), shape=box((0.2, 0.2, 0.2))),
        g.node("Cargo_ore", at=(0.1, 0.35, 0), shape=box((0.15, 0.1, 0.15))),
        g.node("Cargo_1", at=(0.5, 0.3, 0), shape=box((0.2, 0.2, 0.2))),
        g.node("Cargo_2", at=(-0.3, 0.3, 0), shape=box((0.2, 0.2, 0.2))),
        g.node("gun_end_b", at=(0.8, 0.0, 0.3)),
        g.node("gun_end_a", at=(0.8, 0.0, -0.3), children=[g.node("gun_end_c", at=(0.0, 0.1, 0.0))]),
    ]
    g.write(os.path.join(out, "along_x.glb"), [g.node("ship", at=(0, 0.5, 0), children=parts)])

    g = Gltf()
    nose = g.node("gun_end_nose", at=(0, 0, 1.5))
    g.write(os.path.join(out, "along_z.glb"), [g.node("body", shape=box((0.4, 0.2, 3.0)), children=[nose])])

    g = Gltf()
    g.write(os.path.join(out, "across.glb"), [
        g.node("body", shape=box((2.0, 0.4, 0.6))),
        g.node("fire", at=(-1.0, 0, 0), shape=square_yz(0.3)),
        g.node("Cargo_ore", at=(0.1, 0.35, 0), shape=box((0.15, 0.1, 0.15))),
    ])

    g = Gltf()
    bays = [g.node("Cargo_%d" % (i + 1), at=(x, 0.3, 0), shape=box((0.2, 0.2, 0.2))) for i, x in enumerate([-0.6, 0.6, -0.3, 0.3])]
    g.write(os.path.join(out, "five_bays.glb"), [
        g.node("body", shape=box((2.0, 0.4, 0.6))),
        g.node("Cargo_box", at=(0.0, 0.3, 0), shape=box((0.2, 0.2, 0.2))),
        g.node("Cargo_ore", at=(0.0, 0.35, 0), shape=box((0.15, 0.1, 0.15))),
    ] + bays)

    g = Gltf()
    g.write(os.path.join(out, "hull_empty.glb"), [g.node("body"), g.node("body", shape=box((2.0, 0.4, 0.6)))])

    channels = ["color", "paint", "ao", "rough", "metal", "glow"]
    paint_maps(os.path.join(out, "maps_full"), "body", 4, channels)
    paint_maps(os.path.join(out, "maps_full"), "Cargo_box", 4, channels, offset=5)
    paint_maps(os.path.join(out, "maps_colour_only"), "body", 4, ["color"])
    paint_maps(os.path.join(out, "maps_two_sizes"), "body", 4, ["color"])
    paint_maps(os.path.join(out, "maps_two_sizes"), "body", 8, ["rough"])
    os.makedirs(os.path.join(out, "maps_broken"), exist_ok=True)
    with open(os.path.join(out, "maps_broken", "body_color.png"), "wb") as broken:
        broken.write(b"not a picture\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "tests/dev/fixtures/ships")

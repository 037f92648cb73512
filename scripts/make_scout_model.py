#!/usr/bin/python3
"""Writes the scout's hull and flame meshes (assets/ships/scout_hull.json, scout_flame.json) in
the client's own mesh format: a low-poly lofted hull with swept wings, a canopy and a tail fin,
nose along +x, and a three-band flame cone behind the nozzle. Run from the project folder."""

import json
import math

LENGTH = 0.8
HALF = LENGTH / 2

# Palette: sRGB colour and glow share.
HULL, PANEL, BELLY, CANOPY, NOZZLE, STRIPE = range(6)
PALETTE = [["#a9b4c4", 0.0], ["#7d8899", 0.0], ["#6b7483", 0.0], ["#46b6ff", 0.45], ["#ffb45e", 1.0], ["#e2673c", 0.0]]


class Mesh:
    def __init__(self):
        self.points = []
        self.faces = []

    def point(self, p):
        self.points.append([round(c, 4) for c in p])
        return len(self.points) - 1

    def face(self, a, b, c, paint, inside):
        """Adds a triangle wound clockwise seen from outside; `inside` is a point inside the solid."""
        pa, pb, pc = (self.points[i] for i in (a, b, c))
        u = [pb[k] - pa[k] for k in range(3)]
        v = [pc[k] - pa[k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        centre = [(pa[k] + pb[k] + pc[k]) / 3 for k in range(3)]
        out = sum(n[k] * (centre[k] - inside[k]) for k in range(3))
        # n follows a -> b -> c counter-clockwise; the file wants clockwise from outside.
        self.faces += ([a, c, b] if out > 0 else [a, b, c]) + [paint]

    def write(self, path, palette):
        with open(path, "w") as f:
            json.dump({"palette": palette, "points": sum(self.points, []), "faces": self.faces}, f)
            f.write("\n")


def ring(mesh, x, w, h, yc, sides=8):
    out = []
    for i in range(sides):
        a = 2 * math.pi * i / sides + math.pi / sides
        s = math.sin(a)
        y = yc + h * s * (1.0 if s > 0 else 0.75)
        out.append(mesh.point([x, y, w * math.cos(a)]))
    return out


def hull():
    mesh = Mesh()
    # x, half width, half height, centre height
    sections = [(0.30, 0.045, 0.032, 0.0), (0.17, 0.085, 0.058, 0.008), (0.02, 0.108, 0.07, 0.014),
                (-0.17, 0.1, 0.064, 0.01), (-0.34, 0.078, 0.05, 0.004)]
    rings = [ring(mesh, *s) for s in sections]
    sides = len(rings[0])
    nose = mesh.point([HALF, -0.004, 0.0])
    for i in range(sides):
        j = (i + 1) % sides
        mesh.face(nose, rings[0][i], rings[0][j], PANEL, [0.25, 0, 0])
    for r in range(len(rings) - 1):
        inside = [(sections[r][0] + sections[r + 1][0]) / 2, sections[r][3], 0]
        for i in range(sides):
            j = (i + 1) % sides
            top = math.sin(2 * math.pi * (i + 0.5) / sides + math.pi / sides) > 0.3
            bottom = math.sin(2 * math.pi * (i + 0.5) / sides + math.pi / sides) < -0.3
            paint = HULL
            if r == 1 and top:
                paint = CANOPY
            elif bottom:
                paint = BELLY
            elif r == 2 and not top:
                paint = STRIPE
            elif r == 3:
                paint = PANEL
            a, b, c, d = rings[r][i], rings[r][j], rings[r + 1][j], rings[r + 1][i]
            mesh.face(a, b, c, paint, inside)
            mesh.face(a, c, d, paint, inside)
    # The rear: a dark rim round a glowing nozzle.
    last = rings[-1]
    x = sections[-1][0]
    nozzle = ring(mesh, x - 0.03, 0.05, 0.032, 0.004)
    for i in range(sides):
        j = (i + 1) % sides
        inside = [x + 0.1, 0.004, 0]
        mesh.face(last[i], last[j], nozzle[j], BELLY, inside)
        mesh.face(last[i], nozzle[j], nozzle[i], BELLY, inside)
    core = mesh.point([x - 0.03, 0.004, 0.0])
    for i in range(sides):
        mesh.face(nozzle[i], nozzle[(i + 1) % sides], core, NOZZLE, [x + 0.1, 0.004, 0])
    # Swept wings, one thin wedge a side.
    for side in (1, -1):
        root_front = [0.08, -0.015, side * 0.09]
        root_back = [-0.27, -0.015, side * 0.085]
        tip = [-0.31, 0.0, side * 0.33]
        top = [mesh.point([p[0], p[1] + 0.016, p[2]]) for p in (root_front, root_back, tip)]
        bottom = [mesh.point([p[0], p[1] - 0.016, p[2]]) for p in (root_front, root_back, tip)]
        inside = [(-0.17), -0.01, side * 0.16]
        mesh.face(top[0], top[1], top[2], HULL, inside)
        mesh.face(bottom[0], bottom[1], bottom[2], BELLY, inside)
        for a, b in ((0, 1), (1, 2), (2, 0)):
            mesh.face(top[a], top[b], bottom[b], PANEL, inside)
            mesh.face(top[a], bottom[b], bottom[a], PANEL, inside)
    # A tail fin on top, swept back, thick at the root and thin at the tip.
    base = [[-0.06, 0.055], [-0.34, 0.045]]
    tip = [-0.37, 0.17]
    left = [mesh.point([base[0][0], base[0][1], 0.022]), mesh.point([base[1][0], base[1][1], 0.022]),
            mesh.point([tip[0], tip[1], 0.006])]
    right = [mesh.point([base[0][0], base[0][1], -0.022]), mesh.point([base[1][0], base[1][1], -0.022]),
             mesh.point([tip[0], tip[1], -0.006])]
    inside = [-0.26, 0.08, 0.0]
    mesh.face(left[0], left[1], left[2], HULL, inside)
    mesh.face(right[0], right[1], right[2], HULL, inside)
    for a, b in ((0, 1), (1, 2), (2, 0)):
        paint = PANEL if (a, b) == (2, 0) else HULL
        mesh.face(left[a], left[b], right[b], paint, inside)
        mesh.face(left[a], right[b], right[a], paint, inside)
    return mesh


def flame():
    """A cone from the nozzle back along -x, full length at full thrust, in three bands."""
    mesh = Mesh()
    root = -0.37
    bands = [(root, 0.045, "#fff1c8"), (root - 0.12, 0.04, "#ffb24a"), (root - 0.3, 0.026, "#ff6a2a")]
    tip = mesh.point([root - 0.55, 0.004, 0.0])
    rings = [ring(mesh, x, r, r, 0.004) for x, r, _ in bands]
    sides = len(rings[0])
    inside = [root - 0.2, 0.004, 0.0]
    for b in range(len(rings)):
        for i in range(sides):
            j = (i + 1) % sides
            if b + 1 < len(rings):
                a, c, d, e = rings[b][i], rings[b][j], rings[b + 1][j], rings[b + 1][i]
                mesh.face(a, c, d, b, inside)
                mesh.face(a, d, e, b, inside)
            else:
                mesh.face(rings[b][i], rings[b][j], tip, b, inside)
    return mesh, [[colour, 0.0] for _, _, colour in bands]


if __name__ == "__main__":
    hull().write("assets/ships/scout_hull.json", PALETTE)
    cone, palette = flame()
    cone.write("assets/ships/scout_flame.json", palette)

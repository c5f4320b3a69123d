#!/usr/bin/env python3
"""Draws the stage's sample pictures and writes them next to the content that uses them.

Story 16 of the test server: two backgrounds, a picture character with two
emotions, and a skeletal character (its atlas page, atlas text and skeleton
JSON, kept consistent by being written together); and the app package's two
full-screen overlays (blood, broken glass). Standard library only: the PNGs are
written with zlib and struct. Run from anywhere: paths are relative to the
repository. The output is committed; run again only to change the pictures.
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CDN = os.path.join(ROOT, "testserver", "content", "cdn")
GAMEPLAY = os.path.join(ROOT, "package", "Resources", "GamePlay")


# ---- a small canvas: straight-alpha RGBA, shapes blended over ----


class Canvas:
    def __init__(self, width, height, color=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(color) * (width * height))

    def blend(self, x, y, color, a):
        if a <= 0.0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        if a > 1.0:
            a = 1.0
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        k = da * (1.0 - a)
        p[i] = int((color[0] * a + p[i] * k) / oa + 0.5)
        p[i + 1] = int((color[1] * a + p[i + 1] * k) / oa + 0.5)
        p[i + 2] = int((color[2] * a + p[i + 2] * k) / oa + 0.5)
        p[i + 3] = int(oa * 255.0 + 0.5)

    def vgradient(self, y0, y1, stops):
        """Opaque rows from y0 to y1, the colour interpolated between (t, colour) stops."""
        for y in range(max(0, y0), min(self.h, y1)):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = lerp_stops(stops, t)
            row = bytes((c[0], c[1], c[2], 255)) * self.w
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = row

    def disc(self, cx, cy, r, color, alpha=1.0, soft=1.2):
        for y in range(int(cy - r - 2), int(cy + r + 3)):
            for x in range(int(cx - r - 2), int(cx + r + 3)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                cover = (r - d) / soft + 0.5
                if cover > 0:
                    self.blend(x, y, color, alpha * min(1.0, cover))

    def glow(self, cx, cy, r, color, alpha):
        """A soft light: full at the centre, nothing at r."""
        for y in range(int(cy - r), int(cy + r + 1)):
            for x in range(int(cx - r), int(cx + r + 1)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1.0:
                    self.blend(x, y, color, alpha * (1.0 - d) * (1.0 - d))

    def glow_ellipse(self, cx, cy, rx, ry, color, alpha):
        for y in range(int(cy - ry), int(cy + ry + 1)):
            for x in range(int(cx - rx), int(cx + rx + 1)):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                if d < 1.0:
                    self.blend(x, y, color, alpha * (1.0 - d * d))

    def ellipse(self, cx, cy, rx, ry, color, alpha=1.0):
        for y in range(int(cy - ry - 2), int(cy + ry + 3)):
            for x in range(int(cx - rx - 2), int(cx + rx + 3)):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = math.sqrt(dx * dx + dy * dy)
                # about one pixel of edge, whatever the radii
                cover = (1.0 - d) * min(rx, ry) / 1.2 + 0.5
                if cover > 0:
                    self.blend(x, y, color, alpha * min(1.0, cover))

    def polygon(self, points, color, alpha=1.0, sub=4):
        """Filled polygon, even-odd, with sub rows per pixel and fractional span ends."""
        ys = [p[1] for p in points]
        xs = [p[0] for p in points]
        y0, y1 = max(0, int(min(ys))), min(self.h - 1, int(max(ys)) + 1)
        x0, x1 = max(0, int(min(xs))), min(self.w - 1, int(max(xs)) + 1)
        if x1 < x0:
            return
        edges = list(zip(points, points[1:] + points[:1]))
        for y in range(y0, y1 + 1):
            cover = [0.0] * (x1 - x0 + 2)
            for s in range(sub):
                sy = y + (s + 0.5) / sub
                hits = []
                for (ax, ay), (bx, by) in edges:
                    if (ay <= sy < by) or (by <= sy < ay):
                        hits.append(ax + (sy - ay) * (bx - ax) / (by - ay))
                hits.sort()
                for left, right in zip(hits[::2], hits[1::2]):
                    left, right = max(left, x0), min(right, x1 + 1)
                    if right <= left:
                        continue
                    il, ir = int(left), int(right)
                    if il == ir:
                        cover[il - x0] += (right - left) / sub
                        continue
                    cover[il - x0] += (il + 1 - left) / sub
                    for x in range(il + 1, ir):
                        cover[x - x0] += 1.0 / sub
                    if ir <= x1:
                        cover[ir - x0] += (right - ir) / sub
            for i, c in enumerate(cover):
                if c > 0:
                    self.blend(x0 + i, y, color, alpha * min(1.0, c))

    def rect(self, x0, y0, x1, y1, color, alpha=1.0):
        self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], color, alpha)

    def line(self, ax, ay, bx, by, width, color, alpha=1.0):
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy)
        if n == 0:
            return
        nx, ny = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], color, alpha)

    def polyline(self, points, width, color, alpha=1.0):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, color, alpha)
        for x, y in points[1:-1]:
            self.disc(x, y, width / 2, color, alpha, soft=1.0)


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_color(a, b, t):
    return tuple(int(lerp(a[i], b[i], t) + 0.5) for i in range(3))


def lerp_stops(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return lerp_color(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return stops[-1][1]


def arc(cx, cy, rx, ry, start, end, steps=12):
    """Points along an ellipse's arc, angles in degrees, y down."""
    return [(cx + rx * math.cos(math.radians(lerp(start, end, i / steps))),
             cy + ry * math.sin(math.radians(lerp(start, end, i / steps)))) for i in range(steps + 1)]


class Random:
    """A fixed sequence, so that the pictures come out the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF

    def between(self, a, b):
        return lerp(a, b, self.next())


# ---- PNG ----


def write_png(path, canvas, opaque=False):
    w, h = canvas.w, canvas.h
    channels = 3 if opaque else 4
    src = canvas.px
    if opaque:
        rgb = bytearray(w * h * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = src[0::4], src[1::4], src[2::4]
        src = rgb
    stride = w * channels
    raw = bytearray()
    previous = bytes(stride)
    for y in range(h):
        row = src[y * stride:(y + 1) * stride]
        # per row the filter that leaves the smallest differences: "sub" for rows that change evenly, "up" for rows
        # like the one above, "average" for soft lights
        left = bytes(channels) + row[:-channels]
        candidates = [
            (1, bytes((row[i] - left[i]) & 0xFF for i in range(stride))),
            (2, bytes((row[i] - previous[i]) & 0xFF for i in range(stride))),
            (3, bytes((row[i] - ((left[i] + previous[i]) >> 1)) & 0xFF for i in range(stride))),
        ]
        kind, data = min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1]))
        raw.append(kind)
        raw += data
        previous = row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 2 if opaque else 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(
        b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)
    print(f"{os.path.relpath(path, ROOT)}: {w}x{h}, {len(png) // 1024} KiB")


# ---- backgrounds ----


def night_garden():
    c = Canvas(1080, 1350)
    c.vgradient(0, 960, [(0.0, (12, 14, 44)), (0.6, (46, 38, 96)), (1.0, (104, 76, 136))])
    c.vgradient(960, 1350, [(0.0, (52, 54, 96)), (1.0, (92, 96, 138))])
    rnd = Random(16)
    for _ in range(70):
        x, y = rnd.between(0, 1080), rnd.between(0, 720)
        c.disc(x, y, rnd.between(0.8, 2.2), (255, 250, 235), rnd.between(0.5, 1.0))
    c.glow(800, 250, 330, (190, 180, 255), 0.35)
    c.disc(800, 250, 92, (252, 246, 222))
    c.disc(772, 232, 18, (232, 226, 204), 0.6)
    c.disc(826, 290, 12, (232, 226, 204), 0.5)
    # far hills and the garden's trees
    hills = [(x, 880 - 40 * math.sin(x / 170.0) - 25 * math.sin(x / 61.0)) for x in range(0, 1081, 20)]
    c.polygon(hills + [(1080, 980), (0, 980)], (34, 32, 74))
    for x, y, r in [(90, 790, 120), (210, 830, 95), (950, 800, 130), (1040, 860, 90), (330, 870, 70)]:
        c.rect(x - 10, y, x + 10, y + r + 90, (22, 20, 46))
        c.ellipse(x, y, r * 0.9, r, (22, 26, 56))
        c.ellipse(x - r * 0.25, y - r * 0.35, r * 0.45, r * 0.4, (30, 36, 70), 0.8)
    # the pergola of roses
    stone, shade = (196, 188, 214), (150, 140, 176)
    for x in (380, 700):
        c.rect(x - 22, 640, x + 22, 1080, stone)
        c.rect(x + 8, 640, x + 22, 1080, shade)
        c.rect(x - 32, 1060, x + 32, 1090, shade)
    c.polyline(arc(540, 650, 190, 150, 180, 360, 24), 26, stone)
    c.rect(340, 632, 740, 656, stone)
    for i in range(14):
        a = math.radians(180 + i * 180 / 13)
        x, y = 540 + 190 * math.cos(a), 650 + 150 * math.sin(a)
        c.disc(x, y + 6, 15, (150, 30, 70))
        c.disc(x - 3, y + 3, 7, (214, 80, 120))
    # hedges and the snowy lawn
    for x in range(-40, 1121, 110):
        c.ellipse(x, 1070, 80, 58, (22, 50, 60))
        c.ellipse(x - 10, 1050, 60, 30, (40, 74, 84), 0.7)
    path = [(470, 1090), (610, 1090), (900, 1350), (180, 1350)]
    c.polygon(path, (150, 146, 184))
    c.polygon([(500, 1090), (580, 1090), (700, 1350), (380, 1350)], (170, 166, 202), 0.6)
    # lanterns along the path
    for x, y, r in [(420, 1110, 12), (660, 1110, 12), (330, 1210, 17), (750, 1210, 17), (230, 1320, 22),
                    (850, 1320, 22)]:
        c.glow(x, y, r * 6, (255, 190, 110), 0.45)
        c.rect(x - 2, y, x + 2, y + r * 3, (40, 34, 50))
        c.disc(x, y, r, (255, 214, 150))
    write_png(os.path.join(CDN, "backgrounds", "garden", "garden.png"), panorama(c, 2560), opaque=True)


def panorama(c, width):
    """The picture widened to `width` by mirrored copies at both sides: a camera pan of the
    stage travels 12 units, so a panned background must be far wider than the view."""
    wide = Canvas(width, c.h)
    off = (3 * c.w - width) // 2
    for y in range(c.h):
        row = c.px[y * c.w * 4:(y + 1) * c.w * 4]
        mirrored = b"".join(row[i * 4:i * 4 + 4] for i in range(c.w - 1, -1, -1))
        strip = (mirrored + row + mirrored)[off * 4:(off + width) * 4]
        wide.px[y * width * 4:(y + 1) * width * 4] = strip
    return wide


def ballroom():
    c = Canvas(1080, 1350)
    c.vgradient(0, 960, [(0.0, (52, 16, 28)), (0.5, (98, 36, 42)), (1.0, (132, 62, 48))])
    c.vgradient(960, 1350, [(0.0, (92, 52, 34)), (1.0, (170, 118, 74))])
    gold, dark_gold = (222, 184, 110), (168, 128, 70)
    # tall arched windows onto the night, pillars between
    for cx in (220, 540, 860):
        top, bottom, half = 330, 880, 110
        window = [(cx - half, bottom), (cx - half, top)] + arc(cx, top, half, 110, 180, 360, 20)[1:] + [
            (cx + half, bottom)]
        c.polygon(window, dark_gold)
        inner = [(cx - half + 14, bottom - 14), (cx - half + 14, top)] + arc(cx, top, half - 14, 96, 180, 360,
                                                                              20)[1:] + [(cx + half - 14, bottom - 14)]
        c.polygon(inner, (28, 36, 84))
        c.glow(cx + 40, top + 60, 70, (200, 210, 255), 0.25)
        c.rect(cx - 3, top - 96, cx + 3, bottom - 14, dark_gold)
        for y in (470, 620, 770):
            c.rect(cx - half + 14, y - 3, cx + half - 14, y + 3, dark_gold)
    for x in (60, 380, 700, 1020):
        c.rect(x - 30, 200, x + 30, 960, (176, 128, 96))
        c.rect(x - 12, 200, x + 4, 960, (206, 160, 122))
        c.rect(x - 40, 190, x + 40, 220, gold)
        c.rect(x - 40, 940, x + 40, 968, gold)
    c.rect(0, 180, 1080, 200, gold)
    # curtains at both sides
    for side in (0, 1):
        def sx(x):
            return x if side == 0 else 1080 - x

        curtain = [(sx(0), 0), (sx(170), 0), (sx(120), 420), (sx(180), 900), (sx(90), 1000), (sx(0), 1000)]
        c.polygon(curtain, (128, 18, 34))
        for fold in (40, 90, 140):
            c.line(sx(fold), 0, sx(fold * 0.7 + 20), 980, 8, (92, 10, 24), 0.8)
        c.polyline([(sx(0), 430), (sx(70), 470), (sx(130), 450)], 14, gold)
    # the polished floor: boards meeting in the distance, the chandelier's light on them
    for i in range(-7, 8):
        c.line(540 + i * 50, 960, 540 + i * 250, 1350, 2, (120, 76, 48))
    y = 960.0
    gap = 14.0
    while y < 1350:
        c.rect(0, y, 1080, y + 2, (122, 78, 50))
        gap *= 1.28
        y += gap
    c.glow_ellipse(540, 1110, 260, 60, (255, 220, 160), 0.3)
    # the chandelier and its candles
    c.glow(540, 190, 230, (255, 214, 140), 0.45)
    c.rect(537, 0, 543, 120, dark_gold)
    c.polyline(arc(540, 170, 170, 50, 0, 180, 20), 10, gold)
    c.polyline(arc(540, 150, 100, 30, 0, 180, 16), 8, gold)
    c.ellipse(540, 215, 34, 26, gold)
    for x, y in arc(540, 170, 170, 50, 0, 180, 6) + arc(540, 150, 100, 30, 0, 180, 4):
        c.rect(x - 4, y - 26, x + 4, y, (250, 240, 220))
        c.glow(x, y - 36, 30, (255, 220, 140), 0.6)
        c.disc(x, y - 34, 5, (255, 236, 170))
    write_png(os.path.join(CDN, "backgrounds", "ballroom", "ballroom.png"), c, opaque=True)


# ---- the picture character: Celeste, in a winter gown ----

SKIN, SKIN_SHADE = (244, 210, 186), (222, 180, 156)


def celeste(emotion):
    c = Canvas(600, 1500)
    hair, gown, gown_light, trim = (92, 52, 40), (62, 92, 150), (96, 130, 190), (226, 232, 246)
    # hair behind the shoulders
    c.polygon([(200, 250), (400, 250), (440, 520), (160, 520)], hair)
    # the gown, flaring to the floor
    c.polygon([(218, 430), (382, 430), (400, 640), (560, 1490), (40, 1490), (200, 640)], gown)
    c.polygon([(300, 640), (400, 640), (560, 1490), (380, 1490)], gown_light, 0.5)
    c.polyline([(200, 640), (300, 676), (400, 640)], 16, trim)
    c.ellipse(300, 1480, 260, 18, (42, 64, 110))
    # arms, gloved to the elbow
    for side in (-1, 1):
        sx = 300 + side * 112
        c.polyline([(sx, 450), (sx + side * 40, 640), (sx + side * 10, 800)], 46, SKIN)
        c.polyline([(sx + side * 40, 660), (sx + side * 10, 800)], 48, trim)
        c.disc(sx + side * 10, 812, 26, trim)
    # shoulders, neck, face
    c.polygon([(190, 470), (240, 420), (360, 420), (410, 470), (382, 440), (218, 440)], gown)
    c.rect(270, 330, 330, 440, SKIN_SHADE)
    c.ellipse(300, 440, 92, 26, SKIN)
    c.ellipse(300, 250, 100, 120, SKIN)
    c.ellipse(300, 165, 118, 78, hair)
    c.polygon([(186, 190), (230, 160), (214, 330), (184, 300)], hair)
    c.polygon([(414, 190), (370, 160), (386, 330), (416, 300)], hair)
    c.disc(300, 96, 48, hair)  # the bun
    c.disc(336, 84, 12, (236, 232, 250))  # a pearl pin
    brown = (70, 44, 40)
    if emotion == "smile":
        for ex in (260, 340):
            c.polyline(arc(ex, 262, 18, 12, 200, 340, 8), 6, brown)
        c.glow(238, 300, 34, (240, 110, 130), 0.55)
        c.glow(362, 300, 34, (240, 110, 130), 0.55)
        c.polygon(arc(300, 318, 34, 26, 0, 180, 12), (172, 60, 74))
        c.polygon(arc(300, 320, 26, 10, 0, 180, 8), (250, 244, 240), 0.9)
    else:
        for ex in (260, 340):
            c.ellipse(ex, 262, 12, 15, brown)
            c.disc(ex + 4, 257, 4, (255, 255, 255))
            c.polyline(arc(ex, 236, 20, 8, 200, 340, 6), 4, hair)
        c.glow(240, 302, 26, (236, 130, 140), 0.3)
        c.glow(360, 302, 26, (236, 130, 140), 0.3)
        c.polyline(arc(300, 318, 22, 8, 20, 160, 8), 5, (176, 78, 84))
    name = "celeste.png" if emotion == "default" else "celeste_" + emotion + ".png"
    write_png(os.path.join(CDN, "actors", "celeste", name), c)


# ---- the skeletal character: Noel, in three parts on one atlas page ----

PX_PER_UNIT = 0.75  # the page holds the parts at three quarters of their size on the skeleton
PAGE = (1024, 768)
# part: (page x, page y, width and height in skeleton units)
PARTS = {"body": (2, 2, 420, 950), "head": (330, 2, 300, 330), "arm": (560, 2, 120, 560)}
COAT, COAT_LIGHT, HAIR_N = (40, 52, 92), (62, 78, 128), (112, 70, 40)


def part_box(name):
    x, y, uw, uh = PARTS[name]
    return x, y, round(uw * PX_PER_UNIT), round(uh * PX_PER_UNIT)


def noel_page():
    c = Canvas(*PAGE)
    # body: 315 x 712, the neck at the top, the left arm on the left, legs below the coat
    x, y, w, h = part_box("body")
    cx = x + w / 2
    c.rect(cx - 26, y, cx + 26, y + 40, SKIN_SHADE)
    c.polyline([(x + 45, y + 50), (x + 40, y + 300), (x + 46, y + 420)], 84, COAT)
    c.disc(x + 46, y + 452, 28, SKIN)
    c.polygon([(cx - 60, y + 500), (cx - 8, y + 500), (cx - 14, y + 680), (cx - 56, y + 680)], (30, 30, 44))
    c.polygon([(cx + 8, y + 500), (cx + 60, y + 500), (cx + 56, y + 680), (cx + 14, y + 680)], (30, 30, 44))
    c.ellipse(cx - 40, y + 694, 36, 16, (18, 16, 22))
    c.ellipse(cx + 40, y + 694, 36, 16, (18, 16, 22))
    c.polygon([(cx - 112, y + 40), (cx + 112, y + 40), (cx + 126, y + 540), (cx - 126, y + 540)], COAT)
    c.polygon([(cx + 20, y + 40), (cx + 112, y + 40), (cx + 126, y + 540), (cx + 40, y + 540)], COAT_LIGHT, 0.4)
    c.ellipse(cx - 84, y + 56, 40, 26, COAT)
    c.ellipse(cx + 84, y + 56, 40, 26, COAT)
    c.polygon([(cx - 34, y + 34), (cx + 34, y + 34), (cx, y + 150)], (240, 240, 246))
    c.polygon([(cx - 40, y + 30), (cx - 6, y + 160), (cx - 56, y + 110)], COAT_LIGHT)
    c.polygon([(cx + 40, y + 30), (cx + 6, y + 160), (cx + 56, y + 110)], COAT_LIGHT)
    c.polygon([(cx - 12, y + 40), (cx + 12, y + 40), (cx, y + 62)], (170, 30, 50))
    for by in (200, 270, 340, 410):
        c.disc(cx, y + by, 7, (214, 180, 100))
    c.disc(cx - 70, y + 130, 10, (200, 40, 70))  # a rose in the buttonhole
    c.disc(cx - 73, y + 127, 5, (236, 90, 120))
    # head: 225 x 248, the chin near the bottom so that it sits on the neck
    x, y, w, h = part_box("head")
    cx = x + w / 2
    c.ellipse(cx - 78, y + 134, 16, 24, SKIN_SHADE)
    c.ellipse(cx + 78, y + 134, 16, 24, SKIN_SHADE)
    c.ellipse(cx, y + 138, 80, 98, SKIN)
    c.ellipse(cx, y + 66, 92, 58, HAIR_N)
    c.polygon([(cx - 92, y + 70), (cx - 30, y + 60), (cx - 84, y + 130)], HAIR_N)
    c.polygon([(cx - 20, y + 50), (cx + 90, y + 60), (cx + 86, y + 118), (cx + 20, y + 84)], HAIR_N)
    for ex in (cx - 32, cx + 32):
        c.ellipse(ex, y + 142, 9, 12, (50, 40, 44))
        c.disc(ex + 3, y + 138, 3, (255, 255, 255))
        c.line(ex - 16, y + 118, ex + 14, y + 114, 5, HAIR_N)
    c.glow(cx - 50, y + 176, 22, (236, 130, 140), 0.3)
    c.glow(cx + 50, y + 176, 22, (236, 130, 140), 0.3)
    c.polyline(arc(cx, y + 186, 22, 10, 20, 160, 8), 5, (170, 80, 80))
    # arm: 90 x 420, the shoulder at the top, the hand at the bottom
    x, y, w, h = part_box("arm")
    cx = x + w / 2
    c.polyline([(cx, y + 40), (cx - 2, y + 250), (cx + 2, y + 360)], 80, COAT)
    c.polyline([(cx + 14, y + 60), (cx + 12, y + 340)], 18, COAT_LIGHT, 0.4)
    c.rect(cx - 36, y + 350, cx + 38, y + 366, (240, 240, 246))
    c.disc(cx + 2, y + 386, 28, SKIN)
    write_png(os.path.join(CDN, "actors", "noel", "noel.png"), c)


def noel_atlas():
    lines = ["noel.png", f"size: {PAGE[0]}, {PAGE[1]}", "format: RGBA8888", "filter: Linear, Linear", "repeat: none",
             "pma: false"]
    for name in PARTS:
        x, y, w, h = part_box(name)
        lines += [name, f"  bounds: {x}, {y}, {w}, {h}"]
    write_text(os.path.join(CDN, "actors", "noel", "noel.atlas"), "\n".join(lines) + "\n")


def keys(duration, step, value):
    """Keys every step seconds over one loop, value(t) giving each key's fields."""
    count = round(duration / step)
    out = []
    for i in range(count + 1):
        t = round(i * step, 4)
        key = {"time": t}
        key.update({k: round(v, 3) for k, v in value(t).items()})
        out.append(key)
    return out


def wave(t, period, phase=0.0):
    return math.sin(2 * math.pi * t / period + phase)


def noel_animation(duration, head_tilt, arm_swing, arm_out, speak):
    """Breathing always; a head tilt around head_tilt; the arm out by arm_out, swinging by arm_swing; a faster
    head bob when speaking."""
    step = 0.1
    bones = {
        "body": {"scale": keys(duration, step, lambda t: {"x": 1.0, "y": 1.0 + 0.006 * (1 - math.cos(
            2 * math.pi * t / duration))})},
        "head": {"rotate": keys(duration, step, lambda t: {"value": head_tilt + 2.0 * wave(t, duration)})},
        "arm": {"rotate": keys(duration, step, lambda t: {"value": arm_out * math.sin(math.pi * t / duration) ** 2 +
                                                          arm_swing * wave(t, duration / 2)})},
    }
    if speak:
        bones["head"]["translate"] = keys(duration, step / 2, lambda t: {"x": 0.0, "y": 6.0 * abs(wave(t, duration / 2))})
        bones["head"]["rotate"] = keys(duration, step / 2, lambda t: {"value": head_tilt + 2.5 * wave(t, duration / 4)})
    return {"bones": bones}


def noel_skeleton():
    body_w, body_h = PARTS["body"][2:]
    head_w, head_h = PARTS["head"][2:]
    arm_w, arm_h = PARTS["arm"][2:]
    skeleton = {
        "skeleton": {"x": -body_w / 2, "y": 0, "width": body_w, "height": 930 + 150 + head_h / 2, "images": "./"},
        "bones": [
            {"name": "root"},
            {"name": "body", "parent": "root", "length": 930},
            {"name": "head", "parent": "body", "y": 930, "length": 300},
            {"name": "arm", "parent": "body", "x": 150, "y": 880, "length": 530},
        ],
        "slots": [
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "head", "bone": "head", "attachment": "head"},
            {"name": "arm", "bone": "arm", "attachment": "arm"},
        ],
        "skins": [{
            "name": "default",
            "attachments": {
                "body": {"body": {"x": 0, "y": body_h / 2, "width": body_w, "height": body_h}},
                "head": {"head": {"x": 0, "y": 150, "width": head_w, "height": head_h}},
                "arm": {"arm": {"x": 0, "y": 30 - arm_h / 2, "width": arm_w, "height": arm_h}},
            },
        }],
        "animations": {
            "stay": noel_animation(3.0, 0.0, 1.5, 0.0, False),
            "stay_speak": noel_animation(1.2, 0.0, 1.5, 0.0, True),
            "love": noel_animation(3.0, 7.0, 3.0, 10.0, False),
            "love_speak": noel_animation(1.2, 7.0, 2.0, 6.0, True),
            "default": noel_animation(4.0, 2.0, 8.0, 30.0, False),
            "default_speak": noel_animation(1.2, 2.0, 3.0, 8.0, True),
        },
    }
    write_text(os.path.join(CDN, "actors", "noel", "noel.json"), json.dumps(skeleton, separators=(",", ":")) + "\n")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    print(f"{os.path.relpath(path, ROOT)}: {len(text)} bytes")


# ---- the package's full-screen overlays ----


def blood():
    c = Canvas(540, 960)
    red, dark = (150, 4, 14), (96, 0, 8)
    # a faint red at the very edges
    for d in range(40):
        a = 0.3 * (1 - d / 40) ** 2
        for x in range(540):
            c.blend(x, d, red, a)
            c.blend(x, 959 - d, red, a)
        for y in range(40, 920):
            c.blend(d, y, red, a)
            c.blend(539 - d, y, red, a)
    rnd = Random(7)
    for cx, cy, size in [(0, 0, 90), (540, 40, 70), (20, 960, 80), (540, 930, 100), (0, 520, 50), (540, 420, 45)]:
        c.disc(cx, cy, size, dark, 0.85)
        for _ in range(14):
            a = rnd.between(0, 2 * math.pi)
            r = rnd.between(size * 0.8, size * 1.9)
            c.disc(cx + r * math.cos(a), cy + r * math.sin(a), rnd.between(4, size * 0.22), red, 0.8)
    # drips from the top
    for x, length in [(70, 150), (130, 90), (470, 180), (505, 110)]:
        c.rect(x - 5, 0, x + 5, length, red, 0.8)
        c.disc(x, length, 9, red, 0.85)
    write_png(os.path.join(GAMEPLAY, "blood.png"), c)


def broken_glass():
    c = Canvas(540, 960)
    white = (255, 255, 255)
    cx, cy = 350, 380
    rnd = Random(3)
    rays = []
    for i in range(12):
        a = 2 * math.pi * i / 12 + rnd.between(-0.18, 0.18)
        points = [(cx, cy)]
        r = 0
        while r < 1200:
            r += rnd.between(40, 90)
            wobble = a + rnd.between(-0.07, 0.07)
            points.append((cx + r * math.cos(wobble), cy + r * math.sin(wobble)))
        rays.append(points)
        for j, (a_, b_) in enumerate(zip(points, points[1:])):
            c.line(a_[0], a_[1], b_[0], b_[1], max(1.0, 3.2 - j * 0.25), white, 0.85)
    # rings of cracks between neighbouring rays
    for ring in (1, 3, 5):
        for i in range(12):
            a, b = rays[i], rays[(i + 1) % 12]
            if ring < len(a) and ring < len(b):
                mid = ((a[ring][0] + b[ring][0]) / 2 + rnd.between(-10, 10),
                       (a[ring][1] + b[ring][1]) / 2 + rnd.between(-10, 10))
                c.polyline([a[ring], mid, b[ring]], 1.6, white, 0.7)
    c.glow(cx, cy, 60, white, 0.5)
    c.disc(cx, cy, 6, white, 0.9)
    write_png(os.path.join(GAMEPLAY, "brokenglass.png"), c)


if __name__ == "__main__":
    night_garden()
    ballroom()
    celeste("default")
    celeste("smile")
    noel_page()
    noel_atlas()
    noel_skeleton()
    blood()
    broken_glass()

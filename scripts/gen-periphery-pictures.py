#!/usr/bin/env python3
"""Draws the sample pictures of the screens around the stories and writes them next to the content that uses them.

The community tab's locked panel background, the promo-code screen's banner,
the home page's card portraits and its preload picture, all named by the
sign-in reply of the test server; and the bottom bar's tab icons, which the
program ships in its package. Standard library
only: the canvas and the PNG writer are those of gen-stage-pictures.py. Run
from anywhere; the output is committed, run again only to change the pictures.
"""

import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("stage_pictures", os.path.join(HERE, "gen-stage-pictures.py"))
stage = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(stage)

Canvas, write_png, CDN = stage.Canvas, stage.write_png, stage.CDN


def locked_community(path):
    """A dusk square seen through a padlocked gate: lit windows, a gate's bars and a padlock in the middle."""
    w, h = 540, 960
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, (30, 24, 60)), (0.55, (120, 70, 110)), (1.0, (40, 30, 50))])
    for i in range(7):
        x0 = 30 + i * 72
        top = 380 + int(40 * math.sin(i * 1.7))
        c.rect(x0, top, x0 + 60, 760, (50, 40, 70))
        for row in range(4):
            for col in range(2):
                if (i + row + col) % 3:
                    wx, wy = x0 + 10 + col * 26, top + 20 + row * 60
                    c.rect(wx, wy, wx + 14, wy + 24, (250, 210, 120), 0.9)
    for x in range(40, w, 56):
        c.rect(x, 240, x + 10, 900, (20, 16, 24), 0.95)
    c.rect(20, 300, w - 20, 316, (20, 16, 24), 0.95)
    c.rect(20, 820, w - 20, 836, (20, 16, 24), 0.95)
    cx, cy = w // 2, 600
    c.ellipse(cx, cy - 60, 56, 64, (200, 170, 80))
    c.ellipse(cx, cy - 60, 38, 46, (120, 70, 110))
    c.rect(cx - 80, cy - 60, cx + 80, cy + 70, (220, 185, 90))
    c.disc(cx, cy, 14, (60, 40, 30))
    c.rect(cx - 5, cy, cx + 5, cy + 36, (60, 40, 30))
    write_png(path, c, opaque=True)


def promo_banner(path):
    """A gift box with a ribbon over a warm gradient, sparkles around it."""
    w, h = 900, 400
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, (250, 120, 140)), (1.0, (250, 190, 110))])
    cx, cy = w // 2, 230
    c.rect(cx - 120, cy - 60, cx + 120, cy + 130, (240, 240, 250))
    c.rect(cx - 140, cy - 100, cx + 140, cy - 50, (255, 255, 255))
    c.rect(cx - 18, cy - 100, cx + 18, cy + 130, (220, 60, 90))
    c.ellipse(cx - 50, cy - 125, 50, 26, (220, 60, 90))
    c.ellipse(cx + 50, cy - 125, 50, 26, (220, 60, 90))
    for i in range(14):
        a = i * 2.4
        x, y = cx + int(330 * math.cos(a)), 200 + int(150 * math.sin(a * 1.3))
        c.glow(x, y, 18, (255, 250, 210), 0.9)
    write_png(path, c, opaque=True)


def card_portrait(path, sky, skin, hair, shirt, long_hair):
    """A profile card: a head and shoulders against an evening sky, with soft lights behind."""
    w, h = 430, 590
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, sky[0]), (0.7, sky[1]), (1.0, sky[2])])
    for i in range(9):
        a = i * 1.9
        c.glow(int(w / 2 + 170 * math.cos(a)), int(160 + 90 * math.sin(a * 1.4)), 22, (255, 240, 200), 0.55)
    cx = w // 2
    if long_hair:
        c.ellipse(cx, 300, 112, 170, hair)
    c.ellipse(cx, 560, 190, 120, shirt)
    c.rect(cx - 34, 350, cx + 34, 450, skin)
    c.ellipse(cx, 280, 86, 104, skin)
    c.ellipse(cx, 200, 96, 52, hair)
    c.disc(cx - 32, 280, 9, (40, 30, 30))
    c.disc(cx + 32, 280, 9, (40, 30, 30))
    c.ellipse(cx, 338, 26, 9, (190, 90, 100))
    write_png(path, c, opaque=True)


def welcome_preload(path):
    """The picture the home page fetches ahead: two hearts over a pink gradient."""
    w, h = 400, 300
    c = Canvas(w, h)
    c.vgradient(0, h, [(0.0, (250, 170, 190)), (1.0, (200, 90, 140))])
    for cx, cy, r in ((150, 140, 50), (260, 170, 38)):
        c.disc(cx - r // 2, cy, r // 2 + 4, (230, 40, 80))
        c.disc(cx + r // 2, cy, r // 2 + 4, (230, 40, 80))
        c.polygon([(cx - r - 2, cy + 6), (cx + r + 2, cy + 6), (cx, cy + r + 20)], (230, 40, 80))
    write_png(path, c, opaque=True)


def tab_icon(path, kind, color):
    """A bottom-bar tab: its icon centred on a transparent cell of the tab's size."""
    w, h = 216, 160
    c = Canvas(w, h)
    cx, cy = w // 2, h // 2
    if kind == "home":
        c.polygon([(cx - 46, cy - 4), (cx, cy - 46), (cx + 46, cy - 4)], color)
        c.rect(cx - 32, cy - 6, cx + 32, cy + 40, color)
    elif kind == "events":
        points = []
        for i in range(10):
            r = 46 if i % 2 == 0 else 20
            a = -math.pi / 2 + i * math.pi / 5
            points.append((cx + r * math.cos(a), cy + 4 + r * math.sin(a)))
        c.polygon(points, color)
    elif kind == "community":
        c.disc(cx - 24, cy - 16, 16, color)
        c.disc(cx + 24, cy - 16, 16, color)
        c.ellipse(cx - 24, cy + 30, 30, 22, color)
        c.ellipse(cx + 24, cy + 30, 30, 22, color)
    elif kind == "messages":
        c.ellipse(cx, cy - 6, 50, 36, color)
        c.polygon([(cx - 30, cy + 14), (cx - 10, cy + 24), (cx - 40, cy + 44)], color)
    elif kind == "profile":
        c.disc(cx, cy - 18, 22, color)
        c.ellipse(cx, cy + 38, 42, 30, color)
    write_png(path, c)


if __name__ == "__main__":
    locked_community(os.path.join(CDN, "community", "locked.png"))
    promo_banner(os.path.join(CDN, "promo", "banner.png"))
    cards = os.path.join(CDN, "cards")
    os.makedirs(cards, exist_ok=True)
    card_portrait(os.path.join(cards, "adrien.png"), [(40, 40, 90), (200, 110, 120), (90, 50, 70)], (236, 196, 160),
                  (70, 45, 30), (40, 70, 120), False)
    card_portrait(os.path.join(cards, "maya.png"), [(30, 60, 90), (120, 170, 190), (40, 80, 90)], (200, 150, 110),
                  (30, 20, 20), (200, 60, 90), True)
    card_portrait(os.path.join(cards, "twins.png"), [(60, 30, 70), (230, 150, 90), (80, 40, 50)], (240, 205, 175),
                  (210, 170, 90), (60, 110, 70), False)
    card_portrait(os.path.join(cards, "iris.png"), [(20, 30, 50), (110, 90, 160), (40, 30, 60)], (245, 215, 190),
                  (160, 60, 40), (240, 240, 245), True)
    welcome_preload(os.path.join(CDN, "preload", "welcome.png"))
    resources = os.path.join(stage.ROOT, "package", "Resources")
    for kind in ("home", "events", "community", "messages", "profile"):
        tab_icon(os.path.join(resources, "tab_" + kind + ".png"), kind, (150, 146, 165))
        tab_icon(os.path.join(resources, "tab_" + kind + "_selected.png"), kind, (240, 80, 130))
